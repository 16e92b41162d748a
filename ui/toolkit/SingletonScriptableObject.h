#pragma once
// SingletonScriptableObject<T>: a data asset shipped with the game, loaded once when first read.
//
//   class RateSettings : public lib::tarn::Tool::SingletonScriptableObject<RateSettings> {
//    public:
//     int minLevel = 3;
//     NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(RateSettings, minLevel)
//   };
//   RateSettings::gInstance().minLevel;
//
// The first read writes "Load: " + the class name to the debug log and reads the JSON resource
// whose path is the class name ("RateSettings" -> assets/RateSettings.json). Fields are filled by
// an nlohmann from_json found for T, or else by T's ReadAsset override. Then OnInitialize runs.
// A missing or unreadable asset is logged as an error and answered with T's defaults, so a
// reader never gets nothing.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "ui/toolkit/TypeName.h"

namespace lib::tarn::Tool {

template <class T>
class SingletonScriptableObject {
 public:
  virtual ~SingletonScriptableObject() = default;

  static T& gInstance() {
    if (!instance_) Load();
    return *instance_;
  }
  static bool IsLoaded() { return instance_ != nullptr; }
  // Forgets the loaded asset; the next read loads it again (tests, tools).
  static void Unload() { instance_.reset(); }

  // The resource path the asset is read from: the class name.
  static std::string ResourcePath() { return ClassNameOf<T>(); }

 protected:
  // Called once after the asset has been read.
  virtual void OnInitialize() {}
  // Fills the fields from the asset when T has no from_json of its own.
  virtual void ReadAsset(const nlohmann::json& /*asset*/) {}

 private:
  static void Load() {
    const std::string path = ResourcePath();
    eng::Log::Info("Load: " + path);
    auto loaded = std::make_unique<T>();
    if (auto asset = eng::Resources::LoadJson(path)) {
      if (!ReadInto(*asset, *loaded)) loaded = std::make_unique<T>();  // nothing half-read
    } else {
      eng::Log::Error("Data asset " + path + " could not be loaded; using its defaults");
    }
    instance_ = std::move(loaded);
    static_cast<SingletonScriptableObject&>(*instance_).OnInitialize();
  }

  // False when the asset does not fit the class (logged).
  static bool ReadInto(const nlohmann::json& asset, T& target) {
    try {
      if constexpr (requires { asset.get_to(target); })
        asset.get_to(target);
      else
        static_cast<SingletonScriptableObject&>(target).ReadAsset(asset);
      return true;
    } catch (const nlohmann::json::exception& error) {
      eng::Log::Error("Data asset " + ResourcePath() + " is damaged: " + error.what());
      return false;
    }
  }

  static inline std::unique_ptr<T> instance_;
};

}  // namespace lib::tarn::Tool
