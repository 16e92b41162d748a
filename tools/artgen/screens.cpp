// tubesort-screen-shots: pictures of every screen (the loading screen, menu, settings and the
// language pop-up, a toast, a level with its bars, the message box and the special-level offer,
// the end of a level, both tutorials) in each language and window size asked for, drawn
// headless by the real game, written as PNG files named screen-language-WxH.png.
//
//   tubesort-screen-shots [--out DIR] [--languages English,Japanese,German]
//                         [--sizes 540x960,1080x1920,1280x720,360x640]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/game/Boot.h"
#include "app/game/HeadlessGame.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "gameplay/GameplayController.h"
#include "playerdata/PersistentData.h"
#include "services/localization/LocalizationController.h"
#include "ui/language/PopupLanguage.h"
#include "ui/notification/EventNotification.h"
#include "ui/panels/PopUpSpecialLevel.h"
#include "ui/panels/UiController.h"
#include "ui/panels/UiEndgame.h"
#include "ui/panels/UiMenu.h"
#include "ui/panels/UiPopUpMessageBox.h"

namespace {

namespace fs = std::filesystem;
using nController::PersistentData;

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');)
    if (!part.empty()) parts.push_back(part);
  return parts;
}

class Shots {
 public:
  Shots(fs::path out, std::string language, int width, int height)
      : out_(std::move(out)), language_(std::move(language)), width_(width), height_(height) {}

  // A game on a fresh data folder, the player at `level` (0-based), in the language asked for;
  // with `loaded` false it returns while the loading screen still shows.
  bool Open(int level, bool loaded = true) {
    game_.reset();
    game::ResetProcess();
    data_ = out_ / ".data";
    fs::remove_all(data_);
    fs::create_directories(data_);
    eng::Paths::SetDataDir(data_);
    eng::Settings::Open(data_);
    PersistentData::Init();
    PersistentData::PlayingLevel().Value(level);
    nLocalization::LocalizationController::UserLanguage().Value(language_);  // from the first frame
    game::HeadlessOptions options;
    options.waitUntilLoaded = loaded;
    options.dataDir = data_;
    options.width = width_;
    options.height = height_;
    options.quiet = std::getenv("SHOTS_LOG") == nullptr;
    game_ = std::make_unique<game::HeadlessGame>(options);
    if (!game_->Open()) return false;
    if (!loaded) return true;
    nLocalization::LocalizationController::SelectLanguage(language_);
    game_->StepSeconds(1.5f);
    return true;
  }
  void Close() {
    game_.reset();
    game::ResetProcess();
  }
  void Shoot(const std::string& screen) {
    const fs::path file =
        out_ / (screen + "-" + language_ + "-" + std::to_string(width_) + "x" + std::to_string(height_) + ".png");
    std::printf("%s: %s\n", file.string().c_str(), game_->Capture(file) ? "written" : "FAILED");
  }
  game::HeadlessGame& Game() { return *game_; }

 private:
  fs::path out_, data_;
  std::string language_;
  int width_, height_;
  std::unique_ptr<game::HeadlessGame> game_;
};

void ShootAll(Shots& shots) {
  using nUI::UiController;
  if (shots.Open(4, /*loaded=*/false)) {
    shots.Game().Step(30);  // the bar part-way
    shots.Shoot("loading");
  }
  shots.Close();
  if (shots.Open(4)) {
    shots.Shoot("menu");
    nUI::nNotification::EventNotification::TriggerAdsNotAvailable();
    shots.Game().StepSeconds(0.5f);
    shots.Shoot("toast");
    shots.Game().StepSeconds(4.0f);  // the toast has gone
    UiController::gInstance->ShowSetting();
    shots.Game().StepSeconds(1.0f);
    shots.Shoot("settings");
    nLocalization::PopupLanguage::gInstance->SShow();
    shots.Game().StepSeconds(1.0f);
    shots.Shoot("language");
  }
  shots.Close();
  // A level with its bars, and its end.
  if (shots.Open(12)) {
    auto* gameplay = nController::GameplayController::gInstance;
    if (shots.Game().RunUntil([] { return UiController::gInstance->currentState == nUI::nUIState::Menu; }, 300)) {
      nUI::UiMenu::gInstance->ClickPlay();
      if (shots.Game().WaitUntilPlaying()) {
        shots.Game().StepSeconds(2.0f);
        shots.Shoot("ingame");
        // From the eleventh level on the idle hint points at the add-tube slot.
        shots.Game().TapTube(0);
        shots.Game().TapTube(0);
        shots.Game().StepSeconds(8.0f);
        shots.Shoot("hint");
        nUI::nMessageBox::UiPopUpMessageBox::gInstance->SShow("SpecialLevel.Quit", nullptr);
        shots.Game().StepSeconds(1.0f);
        shots.Shoot("messagebox");
        nUI::nMessageBox::UiPopUpMessageBox::gInstance->ClickX();
        nUI::PopUpSpecialLevel::gInstance->SShow();
        shots.Game().StepSeconds(1.0f);
        shots.Shoot("specialoffer");
        nUI::PopUpSpecialLevel::gInstance->HHide();
        shots.Game().StepSeconds(1.0f);
        gameplay->CheatWin();
        // The win's effects, the advert stand-in (which keeps real time), then the screen and
        // its Next.
        const auto start = std::chrono::steady_clock::now();
        while (!(nUI::UiEndgame::gInstance && nUI::UiEndgame::gInstance->NextShown()) &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
          shots.Game().Step(1);
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        shots.Game().StepSeconds(0.8f);
        shots.Shoot("endgame");
      }
    }
  }
  shots.Close();
  // A board tall enough to fill the view's height: two rows of seven tubes of six.
  if (shots.Open(20)) {
    nUI::UiMenu::gInstance->ClickPlay();
    if (shots.Game().WaitUntilPlaying()) {
      std::vector<std::vector<int>> tubes;
      for (int i = 0; i < 12; ++i) {
        tubes.emplace_back();
        for (int j = 0; j < 6; ++j) tubes.back().push_back((i + j) % 12 + 1);
      }
      tubes.push_back({0, 0, 0, 0, 0, 0});
      tubes.push_back({0, 0, 0, 0, 0, 0});
      nController::GameplayController::gInstance->LoadLevel(20, {"tall", tubes, {}}, false, false, false);
      shots.Game().WaitUntilPlaying();
      shots.Game().StepSeconds(2.0f);
      shots.Shoot("tallboard");
    }
  }
  shots.Close();
  // The tutorials of a new player: level 1, then level 2.
  for (int level : {0, 1}) {
    if (!shots.Open(level)) continue;
    if (level > 0) nUI::UiMenu::gInstance->ClickPlay();  // a returning player starts on the menu
    if (shots.Game().WaitUntilPlaying()) {
      shots.Game().StepSeconds(2.0f);
      shots.Shoot("tutorial" + std::to_string(level + 1));
    }
    shots.Close();
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = "screen-shots";
  std::string languages = "English,Japanese,German";
  std::string sizes = "540x960,1080x1920,1280x720,360x640";
  eng::CommandLine commandLine("tubesort-screen-shots", "Draws every screen in each language and window size.");
  commandLine.Text("--out", "DIR", out, "the folder to write the pictures into (default screen-shots)")
      .Text("--languages", "LIST", languages, "languages, comma-separated (default English,Japanese,German)")
      .Text("--sizes", "LIST", sizes, "window sizes WxH, comma-separated");
  if (const auto status = commandLine.ParseMain(argc, argv)) return *status;
  eng::Log::SetInfoEnabled(std::getenv("SHOTS_LOG") != nullptr);
  fs::create_directories(out);
  for (const std::string& size : Split(sizes)) {
    int width = 0, height = 0;
    if (std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
      std::fprintf(stderr, "tubesort-screen-shots: bad size \"%s\" (expected WxH)\n", size.c_str());
      return 2;
    }
    for (const std::string& language : Split(languages)) {
      Shots shots(out, language, width, height);
      ShootAll(shots);
    }
  }
  return 0;
}
