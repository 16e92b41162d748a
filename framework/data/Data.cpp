/*
 * Keeps the current profile's values as bytes in an in-memory map and moves that map to and from
 * one file. Key accessors first make sure a load has happened, then work on the map alone; a save
 * encodes the whole map on the main thread and hands only the bytes to the file write. One static
 * Store holds the state, including at most one Transfer: asynchronous calls start it, a pre-frame
 * hook polls it, and saves, loads and Restore settle it before they go on.
 */
#include "framework/data/Data.h"

#include <atomic>
#include <exception>
#include <functional>
#include <system_error>
#include <utility>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#include "engine/core/Engine.h"
#include "engine/core/Paths.h"
#include "engine/core/Storage.h"
#include "framework/data/StoreFile.h"

namespace fs = std::filesystem;

namespace Vantor {

namespace {

using detail::LoadResult;
using detail::StoreMap;

// One file transfer off the frame: `work` touches only what its closure owns (it runs on the
// worker natively, at the next frame step in the web build); `finish` runs on the main thread
// once the work is over.
class Transfer {
 public:
  Transfer(std::function<void()> work, std::function<void()> finish)
      : work_(std::move(work)), finish_(std::move(finish)) {}
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  // Destroying a joinable std::thread ends the process, and the worker still uses the members, so
  // the join comes before they go.
  ~Transfer() { Join(); }

  void Begin() {
#ifndef __EMSCRIPTEN__
    try {
      worker_ = std::thread([this] {
        RunWork();
        done_.store(true, std::memory_order_release);
      });
    } catch (const std::system_error&) {
      RunWork();  // no thread to be had: the transfer happens now
      done_.store(true, std::memory_order_release);
    }
#endif
  }

  // Main thread, once per frame: true when the work is over (then Finish may run).
  bool WorkOver() {
#ifndef __EMSCRIPTEN__
    // The acquire load pairs with the worker's release store, so once it reads true the results of
    // the work are visible on this thread.
    if (!done_.load(std::memory_order_acquire)) return false;
    Join();
#else
    RunWork();
#endif
    return true;
  }
  // Main thread: waits for the work (or does it now) so Finish may run.
  void CompleteWork() {
#ifndef __EMSCRIPTEN__
    Join();
#else
    RunWork();
#endif
  }
  void Finish() { finish_(); }

 private:
  void RunWork() {
    if (ran_) return;
    ran_ = true;
    try {
      work_();
    } catch (...) {
      // Only an allocation can fail here; the closure's outcome stays "not done" and says so.
    }
  }
  void Join() {
#ifndef __EMSCRIPTEN__
    if (worker_.joinable()) worker_.join();
#endif
  }

  std::function<void()> work_;
  std::function<void()> finish_;
  bool ran_ = false;
#ifndef __EMSCRIPTEN__
  std::atomic<bool> done_{false};
  std::thread worker_;
#endif
};

// `initialized` says that Init ran, `loaded` that a load or Restore has set `datas`. An accessor
// used before Init sets only the second, and Init then does not read the file again.
struct Store {
  bool initialized = false;
  bool loaded = false;
  bool fileProtected = false;  // the file exists but could not be read: it is not replaced
  int profile = 0;
  StoreMap datas;
  eng::Signal<> onSave;

  std::vector<int> listenerIds;
  std::weak_ptr<void> listenersAlive;  // expires when the engine dropped the listeners
  std::unique_ptr<Transfer> transfer;
  int hookId = 0;
  std::weak_ptr<void> hookAlive;
};

Store& S() {
  static Store store;
  return store;
}

void Warn(const std::string& message) { eng::Log::Warning(message, Data::kLogTag); }
void Fail(const std::string& message) { eng::Log::Error(message, Data::kLogTag); }

void RemoveFrameHook() {
  // The id is used only while the hook's closure lives: an engine that replaced the old one does
  // not know this hook, and the id could belong to another there.
  if (!S().hookAlive.expired()) eng::Engine::Get().RemoveHook(S().hookId);
  S().hookAlive.reset();
}

// Finishes the transfer in progress, if any, before anything else touches the file or the map.
void Settle() {
  if (!S().transfer) return;
  // Taking the transfer out of the store first lets the finish callback call back into Data: a
  // nested Settle finds nothing in progress instead of finishing the same transfer again.
  std::unique_ptr<Transfer> transfer = std::move(S().transfer);
  RemoveFrameHook();
  transfer->CompleteWork();
  transfer->Finish();
}

void PollTransfer() {
  if (!S().transfer || !S().transfer->WorkOver()) return;
  std::unique_ptr<Transfer> transfer = std::move(S().transfer);
  // The hook goes before Finish, because a transfer started from the finish callback records its
  // own hook id, which a later removal would take away.
  RemoveFrameHook();
  transfer->Finish();  // may start the next transfer
}

void StartTransfer(std::function<void()> work, std::function<void()> finish) {
  // The store has room for one transfer. Without settling, the assignment below would destroy a
  // running one after its join, and its finish callback would be lost, leaving its operation
  // without a result.
  Settle();
  S().transfer = std::make_unique<Transfer>(std::move(work), std::move(finish));
  S().transfer->Begin();
  auto alive = std::make_shared<int>(0);
  S().hookId = eng::Engine::Get().AddHook(eng::LoopPoint::PreFrame, [alive] { PollTransfer(); });
  S().hookAlive = alive;
}

void SubscribeSavePoints() {
  // The three closures share one token, which lives while the engine keeps any of them. A second
  // Init on the same engine therefore adds no duplicates, which would save several times per
  // pause.
  if (!S().listenersAlive.expired()) return;
  auto alive = std::make_shared<int>(0);
  eng::Engine& engine = eng::Engine::Get();
  S().listenerIds = {
      engine.AddPauseListener([alive](bool paused) {
        if (paused) Data::SaveAll();
      }),
      engine.AddFocusListener([alive](bool focus) { Data::OnFocusChanged(focus); }),
      engine.AddQuitListener([alive] { Data::SaveAll(); }),
  };
  S().listenersAlive = alive;
}

void UnsubscribeSavePoints() {
  if (!S().listenersAlive.expired())
    for (int id : S().listenerIds) eng::Engine::Get().RemoveListener(id);
  S().listenerIds.clear();
  S().listenersAlive.reset();
}

// --- loading ------------------------------------------------------------------------------

void RemoveUnfinishedWrite(const fs::path& file) {
  // Runs after Settle and before the read, so the temporary cannot belong to a transfer still in
  // progress.
  const fs::path temporary = detail::TemporaryFileFor(file);
  std::error_code error;
  if (!fs::is_regular_file(temporary, error)) return;
  if (fs::remove(temporary, error))
    eng::Log::Info("An unfinished write of the store was left in " + temporary.string() + "; it was removed",
                   Data::kLogTag);
}

void CreateEmptyFile(const fs::path& file) {
  const detail::WriteOutcome outcome = detail::WriteFileAtomically(file, {});
  if (outcome.ok)
    eng::Storage::NoteWritten();
  else
    Warn("The store file " + file.string() + " cannot be created (" + outcome.error +
         "); the store is kept in memory");
}

void MoveDamagedFileAside(const fs::path& file, const std::string& reason) {
  std::string error;
  if (auto target = detail::MoveAside(file, error)) {
    eng::Storage::NoteWritten();
    Fail("The store file " + file.string() + " is damaged (" + reason + "); it was moved to " + target->string() +
         " and the game starts with an empty store");
  } else {
    Fail("The store file " + file.string() + " is damaged (" + reason + ") and cannot be moved aside (" + error +
         "); the game starts with an empty store");
  }
}

// Puts what a read found into the store; the reason when the file gave no store.
std::string ApplyLoad(const fs::path& file, LoadResult result) {
  // Set for every outcome, failures too: otherwise each accessor would try the file again, and an
  // unreadable one would be warned about on every call.
  S().loaded = true;
  S().fileProtected = false;
  S().datas.clear();
  switch (result.kind) {
    case LoadResult::Kind::Loaded:
      S().datas = std::move(result.map);
      return {};
    case LoadResult::Kind::Missing:
      CreateEmptyFile(file);
      return {};
    case LoadResult::Kind::Unreadable:
      S().fileProtected = true;
      Warn("The store file " + file.string() + " cannot be read (" + result.reason +
           "); the store starts empty in memory and the file is left as it is");
      return result.reason;
    case LoadResult::Kind::Damaged:
      MoveDamagedFileAside(file, result.reason);
      return result.reason;
  }
  return {};
}

// --- saving -------------------------------------------------------------------------------

struct SaveJob {
  fs::path file;
  std::vector<uint8_t> bytes;
  // Starts as a failure, so a write that threw before giving an outcome is reported as failed by
  // FinishSave.
  detail::WriteOutcome outcome{false, "the write did not run"};
};

// Main thread: the bytes a save writes; nullopt (logged, the reason in `refusal`) when none may
// be written.
std::optional<SaveJob> PrepareSave(std::string& refusal) {
  Settle();
  Data::RequireNullCheck();  // a save before any load must not empty the file
  // Raised before the map is encoded, so values that handlers store now are part of these bytes;
  // it is raised even when the save is then refused.
  S().onSave.Raise();
  const fs::path file = Data::FilePath();
  if (S().fileProtected) {
    refusal = "the store file " + file.string() + " could not be read, so it is not replaced";
    Warn("The store is not saved: " + refusal + "; the store is kept in memory");
    return std::nullopt;
  }
  // The job owns its bytes and its path, so the worker never reads the map; a value stored after
  // this point waits for the next save.
  SaveJob job{file, detail::EncodeStore(S().datas)};
  if (job.bytes.size() > detail::kMaxStoreBytes) {
    refusal = "the store takes " + std::to_string(job.bytes.size()) + " bytes, more than a store may (" +
              std::to_string(detail::kMaxStoreBytes) + ")";
    Fail("The store is not saved: " + refusal + "; it is kept in memory");
    return std::nullopt;
  }
  return job;
}

bool FinishSave(const SaveJob& job) {
  if (job.outcome.ok) {
    eng::Storage::NoteWritten();
    return true;
  }
  Warn("The store could not be written to " + job.file.string() + " (" + job.outcome.error +
       "); it is kept in memory");
  return false;
}

std::shared_ptr<eng::AsyncOperation> FailedOperation(std::string reason) {
  auto operation = std::make_shared<eng::AsyncOperation>();
  operation->Fail(std::move(reason));
  return operation;
}

}  // namespace

void Data::Init() {
  if (!S().initialized) {
    S().initialized = true;
    RequireNullCheck();
  }
  SubscribeSavePoints();  // again after the engine was replaced (it drops its listeners)
}

bool Data::IsInitialized() { return S().initialized; }

void Data::OnFocusChanged(bool focus) {
  if (!focus) SaveAll();
}

void Data::SaveBytes(std::string_view key, std::vector<uint8_t> bytes) {
  RequireNullCheck();
  auto found = S().datas.find(key);
  if (found != S().datas.end())
    found->second = std::move(bytes);
  else
    S().datas.emplace(std::string(key), std::move(bytes));
}

// The pointer looks into the map, so it is good only until that entry is erased or the map is
// cleared, loaded or restored.
const std::vector<uint8_t>* Data::FindBytes(std::string_view key) {
  RequireNullCheck();
  auto found = S().datas.find(key);
  return found == S().datas.end() ? nullptr : &found->second;
}

void Data::LogUnreadableValue(std::string_view key, const std::string& error) {
  Fail("The value under '" + std::string(key) + "' cannot be read as the type asked for (" + error + ")");
}

bool Data::HasKey(std::string_view key) { return FindBytes(key) != nullptr; }

void Data::DeleteKey(std::string_view key) {
  RequireNullCheck();
  if (auto found = S().datas.find(key); found != S().datas.end()) S().datas.erase(found);
}

void Data::DeleteAll() {
  RequireNullCheck();
  S().datas.clear();
}

std::vector<std::string> Data::Keys() {
  RequireNullCheck();
  std::vector<std::string> keys;
  keys.reserve(S().datas.size());
  for (const auto& entry : S().datas) keys.push_back(entry.first);
  return keys;
}

eng::Signal<>& Data::OnSaveEvent() { return S().onSave; }

bool Data::SaveAll() {
  std::string refusal;
  std::optional<SaveJob> job = PrepareSave(refusal);
  if (!job) return false;
  job->outcome = detail::WriteFileAtomically(job->file, job->bytes);
  return FinishSave(*job);
}

std::shared_ptr<eng::AsyncOperation> Data::SaveAllAsync() {
  std::string refusal;
  std::optional<SaveJob> prepared = PrepareSave(refusal);
  if (!prepared) return FailedOperation(refusal);
  auto job = std::make_shared<SaveJob>(std::move(*prepared));
  auto operation = std::make_shared<eng::AsyncOperation>();
  StartTransfer([job] { job->outcome = detail::WriteFileAtomically(job->file, job->bytes); },
                [job, operation] {
                  if (FinishSave(*job))
                    operation->Complete();
                  else
                    operation->Fail(job->outcome.error);
                });
  return operation;
}

void Data::LoadAll() {
  Settle();
  const fs::path file = FilePath();
  RemoveUnfinishedWrite(file);
  ApplyLoad(file, detail::ReadStore(file));
}

std::shared_ptr<eng::AsyncOperation> Data::LoadAllAsync() {
  Settle();
  const fs::path file = FilePath();
  RemoveUnfinishedWrite(file);
  auto result = std::make_shared<LoadResult>();
  // Until the read replaces it, the result says unreadable, the one failure that leaves the file
  // alone. Marked as damaged instead, a read that threw would have the file moved aside.
  result->kind = LoadResult::Kind::Unreadable;
  result->reason = "the read did not run";
  auto operation = std::make_shared<eng::AsyncOperation>();
  StartTransfer([file, result] { *result = detail::ReadStore(file); },
                [file, result, operation] {
                  const std::string reason = ApplyLoad(file, std::move(*result));
                  if (reason.empty())
                    operation->Complete();
                  else
                    operation->Fail(reason);
                });
  return operation;
}

void Data::RequireNullCheck() {
  // Once loaded, accessors leave here without settling, so during an asynchronous reload they
  // still work on the old map.
  if (S().loaded) return;
  Settle();  // an asynchronous load in progress may be the one that loads it
  if (!S().loaded) LoadAll();
}

int Data::Profile() { return S().profile; }

bool Data::VerifyProfile(int profile) { return S().profile == profile; }

bool Data::ChangeProfile(int profile) {
  if (profile == S().profile) return true;
  // The save must come while the old number is set, since FilePath is built from it: going from 0
  // to 2 writes masterdata_0.fo and then reads masterdata_2.fo. A protected file refuses the save,
  // so it also keeps the profile from changing.
  if (!SaveAll()) {
    Fail("The profile stays " + std::to_string(S().profile) + " instead of " + std::to_string(profile) +
         ": its store could not be saved");
    return false;
  }
  S().profile = profile;
  LoadAll();
  return true;
}

std::vector<uint8_t> Data::Backup() {
  // OnSaveEvent is not raised here, so the bytes hold only what owners have already stored.
  RequireNullCheck();
  return detail::EncodeStore(S().datas);
}

bool Data::Restore(std::span<const uint8_t> bytes) {
  // Settling first keeps a load in progress from finishing later and replacing the restored map.
  Settle();
  std::string error;
  auto map = detail::DecodeStore(bytes, error);
  if (!map) {
    Fail("The backup cannot be restored (" + error + "); the store is unchanged");
    return false;
  }
  // Without this, the first accessor in a fresh process would read the file over the restored map.
  S().loaded = true;
  S().datas = std::move(*map);
  return true;
}

std::string Data::FileName(int profile) { return "masterdata_" + std::to_string(profile) + ".fo"; }

fs::path Data::FilePath() { return eng::Paths::DataDir() / FileName(S().profile); }

void Data::Reset() {
  // A load in progress must finish before the fields are cleared, or its finish step would fill
  // the map and set `loaded` again afterwards.
  Settle();
  RemoveFrameHook();
  UnsubscribeSavePoints();
  S().initialized = false;
  S().loaded = false;
  S().fileProtected = false;
  S().profile = 0;
  S().datas.clear();
  S().onSave.Clear();
}

}  // namespace Vantor
