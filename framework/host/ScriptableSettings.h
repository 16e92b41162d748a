#pragma once
// A settings asset authored with the build: a JSON data asset whose resource path is the class's
// simple name ("PellarSettings" -> assets/PellarSettings.json), read once on first use with the
// engine's checked JSON reader and kept for the process.
//
//   class MySettings : public Vantor::ScriptableSettings<MySettings> {
//     void Read(const eng::JsonReader& asset) override { asset.Read("speed", speed); }
//    public:
//     int speed = 3;
//   };
//   MySettings::Instance().speed;
//
// A missing asset is logged as an error ("Scriptable setting for MySettings must be create before
// run!. ...") and a malformed one as an error naming the asset and the field; either way the
// class's defaults are used, whole (nothing half-read), and the game goes on.
#include <memory>
#include <string>

#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "framework/host/TypeName.h"

namespace Vantor {

template <class T>
class ScriptableSettings {
 public:
  virtual ~ScriptableSettings() = default;

  static T& Instance() {
    if (!instance_) Load();
    return *instance_;
  }
  // Whether the asset can be found now (not cached).
  static bool IsExist() { return eng::Resources::Exists(AssetPath()); }
  // Whether the loaded settings came from the asset (false: the asset was missing).
  static bool IsLoadedFromAsset() {
    Instance();
    return foundAsset_;
  }
  static std::string AssetPath() { return SimpleTypeName<T>(); }
  // Forgets the loaded settings; the next use reads the asset again (tests, tools).
  static void Unload() { instance_.reset(); }

 protected:
  // Fills the fields the asset holds; faults are recorded on the reader, naming the field.
  virtual void Read(const eng::JsonReader& asset) = 0;

 private:
  static void Load() {
    const std::string path = AssetPath();
    auto settings = std::make_unique<T>();
    foundAsset_ = IsExist();
    if (!foundAsset_) {
      eng::Log::Error("Scriptable setting for " + path +
                      " must be create before run!. Please find and setup it in Master window!");
    } else if (auto text = eng::Resources::LoadText(path)) {  // an unreadable file is logged there
      std::string fault;
      const eng::JsonDocument document = eng::ParseJson(*text);
      if (!document) {
        fault = document.error;
      } else {
        const eng::JsonReader reader(*document.value);
        if (reader.ExpectObject()) static_cast<ScriptableSettings&>(*settings).Read(reader);
        fault = reader.Error();
      }
      if (!fault.empty()) {
        eng::Log::Error("Settings asset " + path + " is malformed: " + fault + "; using its defaults");
        settings = std::make_unique<T>();  // nothing half-read
      }
    }
    instance_ = std::move(settings);
  }

  static inline std::unique_ptr<T> instance_;
  static inline bool foundAsset_ = false;
};

}  // namespace Vantor
