#pragma once
// Data: the framework's own key-value store (apart from the engine's settings store). Each key
// holds the bytes of one value (Serialize.h); the map lives in memory and is written whole to
// one file in the player's data folder, "masterdata_<profile>.fo".
//
// Start-up calls Init once, before the first scene: it loads the file and from then on writes it
// whenever the application loses focus, is paused or quits (the engine's listeners), and on
// SaveAll. A write goes to a temporary file that is flushed and renamed over the store, so a
// process killed at any moment leaves the old store or the new one.
//
// What goes wrong is logged (tag "Data") and the game goes on:
//   - a damaged or truncated file is moved aside ("<file>.damaged-<time>") and the store starts
//     empty;
//   - a folder that cannot be written keeps the store in memory (each save a warning, SaveAll
//     answers false); a file that was read whole is never moved aside;
//   - a file that exists but cannot be read is left as it is and never replaced in this run.
//
// Main thread only. The asynchronous forms move the file transfer off the frame: natively to
// one worker thread, in the web build (one thread) to the next frame. Their operation completes
// on the main thread, in a frame step; any other call that touches the file first finishes the
// transfer in progress. Callers do not change the store while an asynchronous load runs (its
// result replaces the map when it completes).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Async.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "framework/data/Serialize.h"

namespace Vantor {

class Data {
 public:
  static constexpr const char* kLogTag = "Data";

  // Loads the store (unless a call before already did) and subscribes the save points. Later
  // calls do nothing.
  static void Init();
  static bool IsInitialized();
  // Losing focus (false) saves the store; gaining it does nothing.
  static void OnFocusChanged(bool focus);

  // Stores `value`'s bytes under `key`, replacing what was there; in memory until the next save.
  template <class T>
  static void Save(std::string_view key, const T& value) {
    SaveBytes(key, Serialize::ToBinary(value));
  }
  // The value under `key`; `fallback` when the key is absent, holds no bytes, or holds bytes
  // that are not a T (logged).
  template <class T>
  static T Load(std::string_view key, T fallback) {
    T value{};
    return TryLoad(key, value) ? value : fallback;
  }
  // True and the value under `key`; false and T{} when there is none that reads as a T.
  template <class T>
  static bool TryLoad(std::string_view key, T& value) {
    value = T{};
    const std::vector<uint8_t>* bytes = FindBytes(key);
    if (!bytes || bytes->empty()) return false;
    std::string error;
    if (auto read = Serialize::FromBinary<T>(*bytes, &error)) {
      value = std::move(*read);
      return true;
    }
    LogUnreadableValue(key, error);
    return false;
  }

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static std::vector<std::string> Keys();

  // Raised before every full save, so owners write their latest values first.
  static eng::Signal<>& OnSaveEvent();

  // Raises OnSaveEvent and replaces the file with the store. False (logged) when the file could
  // not be written; the store is then still in memory.
  static bool SaveAll();
  // The same, with the file written off the frame; the operation fails with the reason.
  static std::shared_ptr<eng::AsyncOperation> SaveAllAsync();
  // Reads the file into the store (see above for a missing, damaged or unreadable file).
  static void LoadAll();
  // The same, with the file read off the frame; the store is replaced when the operation completes.
  static std::shared_ptr<eng::AsyncOperation> LoadAllAsync();
  // Loads the store when nothing has loaded it yet (every accessor does this first).
  static void RequireNullCheck();

  static int Profile();
  static bool VerifyProfile(int profile);
  // Saves the current profile's store, then loads `profile`'s. When the current store cannot be
  // written the profile stays as it is (false, logged), so nothing unsaved is dropped.
  static bool ChangeProfile(int profile);

  // The file's bytes for the store as it is in memory (header and map, see StoreFile.h).
  static std::vector<uint8_t> Backup();
  // Replaces the store with the one in `bytes` (made by Backup); false (logged) and the store
  // unchanged when they do not hold one.
  static bool Restore(std::span<const uint8_t> bytes);

  static std::string FileName(int profile);
  static std::filesystem::path FilePath();

  // Finishes any transfer in progress, unsubscribes the save points and forgets everything: as
  // in a fresh process (tests, the process reset). Nothing is saved.
  static void Reset();

 private:
  static void SaveBytes(std::string_view key, std::vector<uint8_t> bytes);
  static const std::vector<uint8_t>* FindBytes(std::string_view key);
  static void LogUnreadableValue(std::string_view key, const std::string& error);
};

}  // namespace Vantor
