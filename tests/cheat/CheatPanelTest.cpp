// The developer's cheat panel on the real game: the secret gesture, the shortcuts, and every
// entry with what it does for a good entry and what it says (changing nothing) for a bad one.
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CheatFixture.h"
#include "app/game/Autoplay.h"
#include "engine/present/Capture.h"
#include "engine/present/SpriteRenderer.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/CanvasGroup.h"
#include "engine/present/ui/UIText.h"
#include "engine/present/ui/UIImage.h"
#include "gameplay/Ball.h"
#include "gameplay/Tube.h"
#include "gameplay/UndoManager.h"
#include "gameplay/hint/HintController.h"
#include "levels/GameManager.h"
#include "playerdata/SkinManager.h"
#include "playerdata/StoreLayout.h"
#include "playerdata/items/TubeConfig.h"
#include "tests/support/CaptureFolder.h"
#include "ui/GameBgController.h"
#include "ui/ads/AdOverlay.h"
#include "ui/panels/UiController.h"

using namespace testing_cheat;
using nController::PersistentData;
using nController::SkinManager;

namespace {

// A PNG of `width` x `height` in one colour.
void WritePicture(const std::filesystem::path& file, int width, int height, uint8_t red) {
  eng::Image image{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4, 255)};
  for (size_t i = 0; i < image.rgba.size(); i += 4) image.rgba[i + 1] = image.rgba[i + 2] = red;
  ASSERT_TRUE(image.SavePng(file));
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// What a bad entry must leave as it was.
struct Board {
  int playerLevel, shownLevel;
  std::string puzzle, ball, tube;
  size_t tubes;
  bool operator==(const Board&) const = default;
};

class CheatPanelTest : public CheatGameTest {
 protected:
  Board Snapshot() {
    return {PlayerLevel(), gameplay().PlayingLevel, gameplay().CurrentLevelData.puzzle_id,
            PersistentData::UsingBallId().Value(), PersistentData::UsingTubeId().Value(), board().AllTubes.size()};
  }
  void StartDeveloperGame(bool captureBuild = false, int width = 540, int height = 960) {
    StartGame(captureBuild, /*devTools=*/true, width, height);
    ASSERT_TRUE(game_->WaitUntilPlaying());
    game_->StepSeconds(1.0f);
  }
  // Ends the game and starts again as a new player.
  void Restart() {
    game_.reset();
    game::ResetProcess();
    std::filesystem::remove_all(dataDir_);
    eng::Paths::SetDataDir(dataDir_);
    eng::Settings::Open(dataDir_);
  }
  std::filesystem::path Art(const std::string& name) const { return folder_->Path() / "art" / name; }
  // The picture a ball of colour `id` on the board shows, or null.
  eng::PicturePtr BallPictureOnBoard(int id) {
    for (nGameplay::Tube* tube : board().AllTubes)
      for (nGameplay::Ball* ball : tube->balls)
        if (ball->BallId == id)
          for (auto* sprite : ball->GetObject().GetComponentsInChildren<eng::SpriteRenderer>())
            if (sprite->GetPicture()) return sprite->GetPicture();
    return nullptr;
  }
};

TEST_F(CheatPanelTest, ThePanelOpensOnThreeQuickPressesWithTheThirdHeldOverASecond) {
  struct Case {
    const char* name;
    std::vector<float> gaps;  // seconds between one press's release and the next press
    float held;               // how long the last press is held
    bool opens;
  };
  const Case cases[] = {
      {"three quick presses, the third held", {0.1f, 0.1f}, 1.3f, true},
      {"the third press let go before a second", {0.1f, 0.1f}, 0.6f, false},
      {"a pause after two presses starts the count again", {0.1f, 0.8f}, 1.3f, false},
      {"three presses after the pause", {0.1f, 0.8f, 0.1f, 0.1f}, 1.3f, true},
      {"two presses only", {0.1f}, 1.3f, false},
  };
  StartDeveloperGame();
  ASSERT_NE(CheatButton(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::LogCapture log;
    Press();
    for (float gap : c.gaps) {
      Release(0.05f);
      game_->StepSeconds(gap);
      Press();
    }
    Release(c.held);
    game_->StepSeconds(0.5f);
    EXPECT_EQ(PanelShown(), c.opens);
    EXPECT_EQ(log.Count("Show Cheat"), c.opens ? 1u : 0u);
    if (PanelShown()) Click("ClickClose");
    game_->StepSeconds(1.0f);  // past any count still running
  }
}

TEST_F(CheatPanelTest, OnlyADeveloperStartHasTheGestureTheKeysAndThePanel) {
  for (bool dev : {false, true}) {
    SCOPED_TRACE(dev ? "--dev" : "a normal start");
    StartGame(/*captureBuild=*/false, dev);
    ASSERT_TRUE(game_->WaitUntilPlaying());
    game_->StepSeconds(1.0f);
    EXPECT_EQ(CheatButton() != nullptr, dev);
    EXPECT_EQ(nCheat::UiPopUpCheat::gInstance != nullptr, dev);
    EXPECT_EQ(eng::GetWorld().Find("CheatSystem") != nullptr, dev);
    const int level = gameplay().PlayingLevel;
    eng::Input::QueueKey('w');
    game_->StepSeconds(0.5f);
    EXPECT_EQ(gameplay().IsWin, dev) << "W wins only in a developer start";
    EXPECT_EQ(PlayerLevel(), dev ? level : level - 1);
    Restart();
  }
}

TEST_F(CheatPanelTest, TheShortcutsHideTheScreensAndBringThemBackButNotWhileTyping) {
  StartDeveloperGame();
  auto& ui = *nUI::UiController::gInstance;
  ASSERT_EQ(ui.currentState, nUI::nUIState::Ingame);
  eng::Input::QueueKey('u');
  game_->StepSeconds(0.6f);
  EXPECT_EQ(ui.currentState, nUI::nUIState::None);
  eng::Input::QueueKey('i');
  game_->StepSeconds(0.6f);
  EXPECT_EQ(ui.currentState, nUI::nUIState::Ingame);

  // A W typed into the panel's level field is a letter, not a win.
  OpenPanel();
  TypeInto(*panel().inoutLevel, "w");
  eng::Input::QueueKey('w');
  game_->StepSeconds(0.5f);
  EXPECT_FALSE(gameplay().IsWin);
  EXPECT_EQ(panel().inoutLevel->Value(), "w");
}

// Every entry with a field: a good entry does its work; each bad one answers on the panel and
// leaves the board, the progress and the skins as they were.
TEST_F(CheatPanelTest, EveryEntryWithAFieldTakesAGoodEntryAndAnswersABadOne) {
  using Field = eng::UIInputField* nCheat::UiPopUpCheat::*;
  struct Bad {
    std::string text;
    std::string says;  // a part of the panel's answer
  };
  struct Case {
    const char* entry;
    Field field;
    bool captureBuild;
    std::vector<Bad> bad;
    std::string good;
    std::function<void()> expectGood;
  };
  WritePicture(Art("balls/b01.png"), 40, 40, 0);
  WritePicture(Art("balls/b02.PNG"), 44, 44, 60);
  WriteText(Art("balls/readme.txt"), "not a picture");
  WriteText(Art("broken/ball.png"), "this is no PNG");
  std::filesystem::create_directories(Art("empty"));
  WritePicture(Art("bg.png"), 90, 160, 200);
  const std::string ballFolder = Art("balls").string(), background = Art("bg.png").string();
  std::string tooMany = R"({"puzzle_id": "wide", "tubes": [[1])";
  for (int i = 1; i < 21; ++i) tooMany += ", [1]";
  tooMany += "]}";
  const std::string record =
      R"({"puzzle_id": "cheat_record", "tubes": [[1, 2, 1, 2], [2, 1, 2, 1], [0, 0, 0, 0]], "steps": [[0, 2]]})";

  const std::vector<Case> cases = {
      {"ClickGoLevel", &nCheat::UiPopUpCheat::inoutLevel, false,
       {{"", "type a level number"}, {"abc", "\"abc\" is not a whole number"}, {"2.5", "is not a whole number"},
        {"0", "0 is not a level"}, {"-3", "-3 is not a level"}, {"99999", "99999 is not a level (1 to 2100)"}},
       "25",
       [this] {
         EXPECT_EQ(PlayerLevel(), 24);
         EXPECT_EQ(gameplay().PlayingLevel, 25);
         EXPECT_FALSE(PanelShown());
       }},
      {"ClickLoadLevelJson", &nCheat::UiPopUpCheat::inputJsonLevel, false,
       {{"  ", "paste a level record"},
        {"{\"puzzle_id\": \"x\", \"tubes\": [[1, 2]", "malformed JSON"},
        {R"({"puzzle_id": "x", "tubes": "none"})", "tubes"},
        {R"({"puzzle_id": "x", "tubes": [], "steps": []})", "at least one tube"},
        {tooMany, "21 tubes, but the board holds at most 20"}},
       record,
       [this] {
         EXPECT_EQ(gameplay().CurrentLevelData.puzzle_id, "cheat_record");
         EXPECT_EQ(gameplay().PlayingLevel, -1);
         EXPECT_TRUE(gameplay().IsPlaying);
         ASSERT_TRUE(nController::GameManager::gInstance->currentLevelData);
         EXPECT_EQ(nController::GameManager::gInstance->currentLevelData->puzzle_id, "cheat_record");
         EXPECT_EQ(board().AllTubes[0]->balls.size(), 4u);
       }},
      {"ClickSetTube", &nCheat::UiPopUpCheat::inputTube, true,
       {{"4,4", "three numbers are needed"}, {"4,,4", "got 2"}, {"a,4,4", "\"a\" is not a whole number"},
        {"0,4,4", "balls per tube must be 1 to 8"}, {"4,11,4", "rows and tubes per row must be 1 to 10"},
        {"4,1,1", "1 tubes cannot hold the level's"}},
       " 3, ,2,,5 ",
       [this] {
         ASSERT_EQ(board().AllTubes.size(), 10u);
         for (const auto* tube : board().AllTubes) EXPECT_EQ(tube->TubeSize, 3);
         EXPECT_TRUE(gameplay().IsPlaying);
         // The capture build's panel owns every tube, theme and ball skin from its start.
         for (const char* id : {"tube_neon", "theme_geo", "ball_planet"})
           EXPECT_TRUE(PersistentData::IsUnlockItem().GetValue(id)) << id;
       }},
      {"ClickBall", &nCheat::UiPopUpCheat::inputBall, false,
       {{"", "none is called \"\""}, {"ball_nope", "none is called \"ball_nope\" (ball_classic, "}},
       "gem",
       [this] {
         EXPECT_EQ(PersistentData::UsingBallId().Value(), "ball_gem");
         EXPECT_EQ(SkinManager::UsingBallConfig->itemId, "ball_gem");
         EXPECT_EQ(BallPictureOnBoard(1), SkinManager::UsingBallConfig->GetBallPicture(1)) << "the board shows it";
       }},
      {"ClickTube", &nCheat::UiPopUpCheat::inputTubeType, false,
       {{"Tube9", "none is called \"Tube9\""}}, "tube_lab",
       [this] {
         EXPECT_EQ(PersistentData::UsingTubeId().Value(), "tube_lab");
         const auto lab = nDataConfig::nItemConfig::TubeConfig::Get("tube_lab");
         EXPECT_EQ(board().AllTubes[0]->tubeRenderer->GetPicture(), lab->tubeImg.Get()) << "the board shows it";
       }},
      {"ClickBallPath", &nCheat::UiPopUpCheat::inputBallPath, false,
       {{"", "type the path of a folder"}, {Art("missing").string(), "is not a folder"},
        {Art("empty").string(), "no .png file"}, {Art("broken").string(), "ball.png is not a picture that reads"}},
       "\"" + ballFolder + "\"",
       [this] {
         ASSERT_EQ(panel().imgs.size(), 2u);
         EXPECT_EQ(panel().imgs[0]->texture->Width(), 40);
         EXPECT_EQ(panel().imgs[1]->texture->Width(), 44) << "the files in the order of their names";
         EXPECT_EQ(SkinManager::UsingBallConfig->GetBallPicture(2), panel().imgs[1]);
         EXPECT_EQ(BallPictureOnBoard(1), panel().imgs[0]) << "the board shows the new pictures";
         EXPECT_NEAR(panel().imgs[0]->WorldSize().x, panel().imgs[1]->WorldSize().x, 1e-4f)
             << "each as wide as the picture it replaces";
       }},
      {"ClickBgPath", &nCheat::UiPopUpCheat::inputBgPath, false,
       {{"", "type the path of a picture"}, {"\"" + background, "no file"}, {Art("nothing.png").string(), "no file"},
        {Art("broken/ball.png").string(), "is not a picture that reads"}},
       "  '" + background + "'",
       [this] {
         const auto& shown = nUI::GameBgController::gInstance->imgBg->GetPicture();
         ASSERT_NE(shown, nullptr);
         EXPECT_EQ(shown->texture->Width(), 90);
         EXPECT_TRUE(nController::GameManager::gInstance->isLoadBackground);
         EXPECT_EQ(panel().iomgBg, nUI::GameBgController::gInstance->imgBg);
         EXPECT_TRUE(gameplay().IsPlaying) << "the level is loaded again";
       }},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    StartDeveloperGame(c.captureBuild);
    OpenPanel();
    ASSERT_TRUE(PanelShown());
    eng::UIInputField& field = *(panel().*c.field);
    const Board before = Snapshot();
    for (const Bad& bad : c.bad) {
      SCOPED_TRACE("bad entry: " + bad.text);
      TypeInto(field, bad.text);
      Click(c.entry);
      EXPECT_NE(panel().Message().find(bad.says), std::string::npos) << panel().Message();
      EXPECT_EQ(panel().txtMessage->Text(), panel().Message());
      EXPECT_TRUE(PanelShown());
      EXPECT_EQ(Snapshot(), before);
    }
    TypeInto(field, c.good);
    Click(c.entry, 2.5f);
    EXPECT_FALSE(PanelShown()) << panel().Message();
    c.expectGood();
    Restart();
  }
}

TEST_F(CheatPanelTest, TheTubeGridAndTheOwnedSkinsBelongToTheCaptureBuildOnly) {
  StartDeveloperGame(/*captureBuild=*/false);
  EXPECT_FALSE(PersistentData::IsUnlockItem().GetValue("ball_planet")) << "a player build owns what it bought";
  OpenPanel();
  const size_t tubes = board().AllTubes.size();
  TypeInto(*panel().inputTube, "4,4,4");
  Click("ClickSetTube");
  EXPECT_NE(panel().Message().find("only the capture build"), std::string::npos);
  EXPECT_EQ(board().AllTubes.size(), tubes);
}

// The entries without a field, each with what it does and what a second use or an edge does.
TEST_F(CheatPanelTest, EveryEntryWithoutAFieldDoesItsWork) {
  StartDeveloperGame();
  OpenPanel();

  // Move free: a move onto another colour is allowed while on, refused again once off.
  Click("OnClickMoveFree");
  EXPECT_TRUE(gameplay().IsMoveFree);
  EXPECT_EQ(panel().txtMoveFreeStatus->Text(), "ON");
  Click("OnClickMoveFree");
  EXPECT_FALSE(gameplay().IsMoveFree);
  EXPECT_EQ(panel().txtMoveFreeStatus->Text(), "OFF");

  // The green screen lies over the background and under the board, and goes again.
  const eng::Image themed = eng::Capture::ReadScreen();
  Click("ClickGreenScreen");
  ASSERT_TRUE(panel().greenScreen->ActiveSelf());
  Click("ClickClose");
  const eng::Image green = eng::Capture::ReadScreen();
  green.SavePng(test::CaptureFolder() / "cheat_green_screen.png");
  const auto corner = green.At(3, green.height / 2);
  EXPECT_EQ(corner.g, 177);
  EXPECT_EQ(corner.r, 0);
  EXPECT_GT(green.PixelsDifferentFrom(themed, 8), size_t(green.width) * size_t(green.height) / 2);
  OpenPanel();
  Click("ClickGreenScreen");
  EXPECT_FALSE(panel().greenScreen->ActiveSelf());

  // The screens are hidden from the picture (they keep working: the gesture opens the panel).
  Click("ClickToggleUI");
  EXPECT_FALSE(panel().uiOn);
  EXPECT_EQ(scene().canvas->GetObject().GetComponent<eng::CanvasGroup>()->Alpha(), 0.0f);
  Click("ClickClose");
  OpenPanel();
  ASSERT_TRUE(PanelShown()) << "the gesture still opens the panel";
  Click("ClickToggleUI");
  EXPECT_EQ(scene().canvas->GetObject().GetComponent<eng::CanvasGroup>()->Alpha(), 1.0f);

  // Coins: ten thousand more, shown at once; a purse near the top stops at the top.
  const int coins = PersistentData::Coin().Value();
  Click("ClickCheatCoin");
  EXPECT_EQ(PersistentData::Coin().Value(), coins + nCheat::UiPopUpCheat::kCheatCoins);
  const int most = nController::StoreLayout::kCoinRange.max;
  PersistentData::Coin().Value(most - 5);
  Click("ClickCheatCoin");
  EXPECT_EQ(PersistentData::Coin().Value(), most) << "the purse stops at its top";

  // Next level: the one after the player's, the panel stays.
  const int level = gameplay().PlayingLevel;
  Click("ClickNextLevel", 2.0f);
  EXPECT_EQ(gameplay().PlayingLevel, level + 1);
  EXPECT_TRUE(PanelShown());

  // Win: the level is won and stored, the panel goes.
  Click("ClickWin", 0.5f);
  EXPECT_TRUE(gameplay().IsWin);
  EXPECT_EQ(PlayerLevel(), level + 1);
  EXPECT_FALSE(PanelShown());
}

TEST_F(CheatPanelTest, TheAdEntriesShowAnAdAndLogWhatBecameOfIt) {
  struct Case {
    const char* entry;
    double fillRate;
    std::vector<const char*> logged;
  };
  const Case cases[] = {
      {"ClickShowInter", 1, {"Interstitial Displayed", "Interstitial Closed"}},
      {"ClickShowInter", 0, {"Interstitial Closed"}},
      {"ClickShowRewarded", 1, {"Rewarded Displayed", "Rewarded Claimed"}},
      {"ClickShowRewarded", 0, {"Rewarded Claimed Fail"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + (c.fillRate > 0 ? " with an ad" : " without any"));
    platform::LocalServiceOptions options;
    options.ads.Entry(std::nullopt, std::nullopt).fillRate = c.fillRate;
    options.ads.interstitialCountdownSeconds = options.ads.rewardedCountdownSeconds = 0.5f;
    platform::Services::Install(platform::MakeLocalServices(options));
    StartDeveloperGame();
    game_->StepSeconds(31.0f);  // the networks start and load, and the interval after the start passes
    OpenPanel();
    eng::LogCapture log;
    Click(c.entry, 2.0f);
    // A shown ad is closed as a player would.
    if (auto* overlay = nUI::nAds::AdOverlay::gInstance; overlay && overlay->CloseOffered()) {
      game_->TapButton(overlay->btnClose);
      game_->StepSeconds(1.0f);
    }
    // The panel's own lines (the facade logs some of the same words under its tag).
    std::vector<std::string> seen;
    for (const eng::LogRecord& record : log.Records())
      if (const auto& m = record.message;
          record.tag.empty() && (m.starts_with("Interstitial ") || m.starts_with("Rewarded ")))
        seen.push_back(record.message);
    EXPECT_EQ(seen, std::vector<std::string>(c.logged.begin(), c.logged.end()));
    Restart();
  }
}

// The grid is built again through the level load: nothing of the board keeps a tube that went.
TEST_F(CheatPanelTest, ANewTubeGridLeavesNoSelectionUndoOrHintOnTheOldTubes) {
  StartDeveloperGame(/*captureBuild=*/true);
  // Two moves onto the empty tubes: 0 to 2 and 1 to 3.
  const nDataConfig::LevelData record{"grid", {{1, 2, 1, 2}, {2, 1, 2, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}}, {}};
  gameplay().LoadLevel(7, record, false, false, false);
  game_->StepSeconds(2.0f);
  const std::vector<std::vector<int>> steps = {{0, 2}, {1, 3}};
  game_->TapTube(size_t(steps[0][0]));
  game_->TapTube(size_t(steps[0][1]));
  game_->StepSeconds(1.0f);
  ASSERT_EQ(nUndoSystem::UndoManager::stackCommand.size(), 1u);
  game_->StepSeconds(8.0f);  // idle: a hint shows on the old tubes
  auto& hints = *nController::HintController::gInstance;
  ASSERT_TRUE(hints.showingHint);
  game_->TapTube(size_t(steps[1][0]));  // a ball lifted

  OpenPanel();
  TypeInto(*panel().inputTube, "4,5,4");
  Click("ClickSetTube", 2.0f);
  ASSERT_EQ(board().AllTubes.size(), 20u);
  EXPECT_EQ(gameplay().selectingTube, nullptr);
  EXPECT_EQ(nUndoSystem::UndoManager::stackCommand.size(), 0u);
  EXPECT_FALSE(hints.showingHint);
  EXPECT_EQ(hints.tubes, board().AllTubes) << "the hints know the new tubes only";
  EXPECT_TRUE(gameplay().IsPlaying);

  // The new board plays: a move, its undo, and a hint on the new tubes.
  game_->TapTube(size_t(steps[0][0]));
  game_->TapTube(size_t(steps[0][1]));
  game_->StepSeconds(1.0f);
  EXPECT_EQ(nUndoSystem::UndoManager::stackCommand.size(), 1u);
  nUndoSystem::UndoManager::Undo();
  game_->StepSeconds(8.0f);
  EXPECT_TRUE(hints.showingHint);
  game_->Capture(test::CaptureFolder() / "cheat_capture_grid_4x5.png");
}

TEST_F(CheatPanelTest, AutoplayClosesAnOpenPanelAndPlaysOn) {
  StartDeveloperGame();
  OpenPanel();
  ASSERT_TRUE(PanelShown());
  auto& autoplay = eng::GetWorld().CreateObject("Autoplay").AddComponent<game::Autoplay>();
  autoplay.levels = 1;
  ASSERT_TRUE(game_->RunUntil([&] { return autoplay.Finished(); }, 60 * 60));
  EXPECT_EQ(autoplay.Won(), 1);
}

TEST_F(CheatPanelTest, ThePanelFitsTallWideSmallAndLargeWindows) {
  struct Case {
    int width, height;
    const char* file;
  };
  for (const Case c : {Case{540, 960, "cheat_panel_portrait.png"}, Case{960, 540, "cheat_panel_landscape.png"},
                       Case{360, 800, "cheat_panel_narrow.png"}, Case{1440, 1080, "cheat_panel_large.png"}}) {
    SCOPED_TRACE(c.file);
    StartDeveloperGame(false, c.width, c.height);
    OpenPanel();
    TypeInto(*panel().inoutLevel, "9999");
    Click("ClickGoLevel", 0.5f);
    TypeInto(*panel().inputJsonLevel, R"({"puzzle_id": "a long record that shows its end", "tubes": [[1, 2, 3, 4]]})");
    game_->Step(2);
    game_->Capture(test::CaptureFolder() / c.file);
    // Every entry's button lies wholly on screen.
    for (const auto& [entry, button] : panel().buttons) {
      const eng::Rect r = button->GetComponent<eng::UIRect>()->ScreenRect();
      EXPECT_GE(r.x, 0) << entry;
      EXPECT_GE(r.y, 0) << entry;
      EXPECT_LE(r.x + r.w, float(c.width)) << entry;
      EXPECT_LE(r.y + r.h, float(c.height)) << entry;
    }
    Restart();
  }
}

}  // namespace
