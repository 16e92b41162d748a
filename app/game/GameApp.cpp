#include "app/game/GameApp.h"

#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>

#include "app/game/Autoplay.h"
#include "app/game/Boot.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/present/Display.h"
#include "gameplay/GameplayController.h"
#include "levels/format/LevelFormat.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "platform/LocalServices.h"
#include "platform/ServicesFile.h"

namespace game {

namespace {

// Plays one level record from a file: the level shows as level 1 and replays after a win.
class SingleLevel : public eng::Component {
 public:
  nDataConfig::LevelData record;
  void Start() override {
    if (auto* gameplay = nController::GameplayController::gInstance) gameplay->LoadLevel(1, record, false, false, false);
  }
};

}  // namespace

int RunGame(eng::Application& app, const GameOptions& options,
            std::shared_ptr<platform::DesktopNotifier> desktopNotifier) {
  // The level file is checked before anything reaches the player's data folder: a bad file
  // ends the run with the folder untouched.
  std::optional<nDataConfig::LevelData> single;
  if (!options.levelFile.empty()) {
    auto text = nDataConfig::ReadTextFile(options.levelFile);
    if (!text) {
      eng::Log::Error("--level: " + text.error);
      return 2;
    }
    auto parsed = nDataConfig::ParseLevelData(*text.value);
    if (!parsed) {
      eng::Log::Error("--level " + options.levelFile + ": " + parsed.error);
      return 2;
    }
    single = std::move(parsed.value);
  }

  BootOptions boot;
  boot.dataDir = options.dataDir;
  boot.startFlow = !single;
  boot.switches.captureBuild = options.captureBuild;
  boot.switches.devTools = options.dev;
  boot.switches.captureDir = options.captureDir;
  // The local stand-ins; the browser may open only when a player sits at a window.
  boot.installServices = true;
  boot.services.allowBrowser = !eng::Display::IsHeadless();
  boot.services.screenDpi = eng::Display::Dpi();
  if (!eng::Display::IsHeadless()) boot.services.desktopNotifier = std::move(desktopNotifier);
  // The stand-ins' answers from the services file. A bad file is bad input like a bad flag: its
  // error (naming the field) is logged and the run ends before the data folder is touched.
  if (!options.servicesFile.empty()) {
    const platform::ServicesFile file = platform::ReadServicesFile(options.servicesFile, boot.services);
    if (!file.Ok()) return eng::CommandLine::kExitUsage;
    boot.services = file.options;
  }
  Boot(boot);
  int exitCode = 0;
  // Both play in the game scene, so they join it once it has loaded and can take taps.
  if (single) {
    WhenLoaded([record = *single] {
      eng::GetWorld().CreateObject("SingleLevel").AddComponent<SingleLevel>().record = record;
    });
  } else if (options.autoplay > 0) {
    WhenLoaded([&exitCode, levels = options.autoplay] {
      auto& autoplay = eng::GetWorld().CreateObject("Autoplay").AddComponent<Autoplay>();
      autoplay.levels = levels;
      autoplay.onFinished = [&exitCode](int, int failed) {
        exitCode = failed == 0 ? 0 : 1;
        eng::Engine::Get().Quit();
      };
    });
  }
  const int runCode = app.Run();
  return exitCode != 0 ? exitCode : runCode;
}

int ListNotifications(const GameOptions& options) {
  if (!options.dataDir.empty()) eng::Paths::SetDataDir(options.dataDir);
  // A folder the game never used holds no reminders, and stays as it is.
  std::error_code error;
  const auto store = eng::Paths::DataDir() / eng::SettingsStore::kFileName;
  if (!std::filesystem::exists(store, error)) {
    std::cout << platform::LocalNotifications::ListSchedule({});
    return 0;
  }
  eng::Settings::Open(eng::Paths::DataDir());
  std::cout << platform::LocalNotifications::ListSchedule(platform::LocalNotifications::StoredSchedule());
  eng::Settings::Close();
  return 0;
}

}  // namespace game
