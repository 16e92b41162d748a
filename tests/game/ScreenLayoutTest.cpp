// The screens as a player sees them, on every window shape and in long and wide-character
// languages: everything whole on screen, nothing on top of anything else, texts inside their
// places, the bars clear of the board, the end screen's delayed Next, and what each button says.
#include <algorithm>
#include <functional>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "FakedGameFixture.h"
#include "doubles/FakeServices.h"
#include "engine/present/Camera.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIText.h"
#include "playerdata/PersistentData.h"
#include "services/localization/LocalizationController.h"
#include "ui/panels/PanelArt.h"
#include "ui/panels/UiController.h"
#include "ui/panels/UiEndgame.h"
#include "ui/panels/UiIngame.h"
#include "ui/panels/UiMenu.h"
#include "ui/panels/UiSetting.h"
#include "ui/toolkit/UITweenManager2.h"
#include "tests/support/EndScreenRewards.h"

using namespace testing_game;
using nController::PersistentData;
using nLocalization::LocalizationController;
using nUI::UiController;

namespace {

// A window size for StartGame, with the name that failure messages show.
struct WindowShape {
  const char* name;
  int width, height;
};

// The order matters: the tests that need a single window take front(), the 540 by 960 phone, and
// the test of every screen picks its language by the index in this list.
const std::vector<WindowShape>& Shapes() {
  static const std::vector<WindowShape> shapes = {
      {"phone", 540, 960},     {"full phone", 1080, 1920}, {"small", 360, 640}, {"tall", 1080, 2400},
      {"landscape", 1280, 720}, {"wide", 1920, 1080},      {"square", 900, 900}};
  return shapes;
}

// The comparisons are strict, so rectangles that only touch do not overlap: one from x 0 to 10 and
// one starting at x 10 are apart.
bool Overlap(const eng::Rect& a, const eng::Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Adds to the faked game a way to reopen it in a given window at a given level, and the two checks
// the tests share: elements whole and apart, and texts no wider than their places.
class ScreenLayoutTest : public FakedGameTest {
 protected:
  // Closes the game and starts another on the same data folder. The level is the stored counter,
  // so 4 shows as "Level 5". It has to be written after the settings are opened and before
  // StartGame, so that the game starts with it already in place.
  void Reopen(const WindowShape& shape, int level) {
    game_.reset();
    game::ResetProcess();
    fakes_.emplace(doubles::FakeServices::Install());
    eng::Paths::SetDataDir(dataDir_);
    eng::Settings::Open(dataDir_);
    PersistentData::Init();
    PersistentData::PlayingLevel().Value(level);
    StartGame(true, shape.width, shape.height);
    eng::FrameRunner::Run(3);
  }
  static bool Showing(nUI::nUIState state) { return UiController::gInstance->currentState == state; }

  // The named elements of a screen are whole on screen and none covers another.
  void ExpectWholeAndApart(const eng::Component& panel, const std::vector<std::string>& paths,
                           const WindowShape& shape) {
    // Holds the elements already checked. Each new one is compared with those before it, so a pair
    // is tested once. A list must not name both a parent and a child lying inside it, since these
    // would count as overlapping.
    std::vector<std::pair<std::string, eng::Rect>> rects;
    for (const std::string& path : paths) {
      const eng::Object* object = panel.GetObject().FindChild(path);
      // A failed ASSERT leaves only this helper: the rest of the list goes unchecked, but the
      // calling test runs on.
      ASSERT_NE(object, nullptr) << path;
      // A hidden element neither has to fit nor can cover another, so a list may name elements
      // that are not always shown.
      if (!object->ActiveInHierarchy()) continue;
      const eng::Rect r = eng::RequireRect(const_cast<eng::Object&>(*object)).ScreenRect();
      // Half a pixel of slack for rounding on each side: in a window 540 wide, a right edge at
      // 540.5 still passes and one at 541 does not.
      EXPECT_GE(r.x, -0.5f) << path;
      EXPECT_GE(r.y, -0.5f) << path;
      EXPECT_LE(r.x + r.w, float(shape.width) + 0.5f) << path;
      EXPECT_LE(r.y + r.h, float(shape.height) + 0.5f) << path;
      for (const auto& [other, o] : rects) EXPECT_FALSE(Overlap(r, o)) << path << " covers " << other;
      rects.emplace_back(path, r);
    }
  }
  // Every text shown below the panel fits its place on one line.
  void ExpectTextsFit(const eng::Component& panel) {
    // A std::function, because the lambda has to call itself for the children.
    std::function<void(const eng::Object&)> visit = [&](const eng::Object& object) {
      // Ends the walk for the whole branch, as nothing below an inactive object is shown.
      if (!object.ActiveInHierarchy()) return;
      const auto* text = object.GetComponent<eng::UIText>();
      const auto* rect = object.GetComponent<eng::UIRect>();
      if (text && rect && !text->Text().empty()) {
        // Only the width is compared, with 2 units of slack. A text that needs more than its place
        // is reported by object name and content.
        EXPECT_LE(text->PreferredSize().x, rect->Size().x + 2) << object.Name() << ": \"" << text->Text() << "\"";
      }
      for (size_t i = 0; i < object.ChildCount(); ++i) visit(*object.Child(i));
    };
    visit(panel.GetObject());
  }
};

// Each shape in one of the languages in turn (the places of the texts are the same on every
// shape; their lengths differ by language).
TEST_F(ScreenLayoutTest, EveryScreenIsWholeAndReadsOnEveryWindowShapeInEveryLanguage) {
  const char* const languages[] = {"German", "Japanese", "English"};
  for (size_t i = 0; i < Shapes().size(); ++i) {
    {
      const WindowShape& shape = Shapes()[i];
      // With seven shapes and three languages, German gets phone, tall and square, Japanese gets
      // full phone and landscape, and English gets small and wide. Adding or moving a shape shifts
      // these pairs.
      const char* language = languages[i % std::size(languages)];
      SCOPED_TRACE(std::string(language) + ", " + shape.name);
      Reopen(shape, 4);
      // Chosen in every round, English too, because the rounds share one data folder and the round
      // before used another language.
      LocalizationController::SelectLanguage(language);
      eng::FrameRunner::Run(3);
      ASSERT_TRUE(Showing(nUI::nUIState::Menu));
      auto& menu = *nUI::UiMenu::gInstance;
      ExpectWholeAndApart(menu, {"PanelGroup/CoinSlot", "PanelGroup/BtnSetting", "PanelGroup/Content/Logo",
                                 "PanelGroup/Content/Title", "PanelGroup/Content/LevelPill", "PanelGroup/Content/BtnPlay"},
                          shape);
      ExpectTextsFit(menu);

      UiController::gInstance->ShowSetting();
      // Lets the menu hide and the settings come in, so the rectangles are measured at rest and
      // not during the animation.
      eng::FrameRunner::RunSeconds(0.5f);
      auto& setting = *nUI::UiSetting::gInstance;
      ExpectWholeAndApart(setting, {"PanelGroup/BtnBack", "PanelGroup/Content/Card", "PanelGroup/Content/TxtVersion"},
                          shape);
      ExpectTextsFit(setting);
      UiController::gInstance->ShowMenu();
      eng::FrameRunner::RunSeconds(0.5f);

      menu.ClickPlay();
      ASSERT_TRUE(WaitUntilPlaying());
      auto& ingame = *nUI::UiIngame::gInstance;
      // Turned on by hand so that the skip button is there when the level screen is measured.
      ingame.ShowBtnSkipLevel(true);
      eng::FrameRunner::RunSeconds(1.5f);
      ExpectWholeAndApart(ingame, {"PanelGroup/LevelPill", "PanelGroup/CoinSlot", "PanelGroup/UiGroup/TopLeft",
                                   "PanelGroup/UiGroup/TopRight", "PanelGroup/UiGroup/BottomBar"},
                          shape);
      ExpectTextsFit(ingame);

      gameplay().CheatWin();
      ASSERT_TRUE(eng::FrameRunner::RunUntil([this] { return test::EndScreenOffersNext(*game_); }, 60 * 12));
      // Next takes 0.5 s to grow to full size, so after 0.6 s its rectangle is the final one.
      eng::FrameRunner::RunSeconds(0.6f);
      auto& endgame = *nUI::UiEndgame::gInstance;
      ExpectWholeAndApart(endgame, {"PanelGroup/CoinSlot", "PanelGroup/GroupUI/Content/StarMiddle",
                                    "PanelGroup/GroupUI/Content/TxtPerfect", "PanelGroup/GroupUI/Content/LevelDone",
                                    "PanelGroup/GroupUI/Content/BtnNext"},
                          shape);
      ExpectTextsFit(endgame);
    }
  }
}

// Two rows of seven tubes of `capacity`: twelve colours, two tubes empty.
nDataConfig::LevelData TwoRows(int capacity) {
  std::vector<std::vector<int>> tubes;
  for (int i = 0; i < 12; ++i) {
    tubes.emplace_back();
    // The colours run on from tube to tube and wrap after 12. With capacity 4, tube 0 holds 1 to
    // 4, tube 2 holds 9 to 12 and tube 3 starts again at 1. Each colour thus appears exactly
    // `capacity` times, and no tube starts out in a single colour.
    for (int j = 0; j < capacity; ++j) tubes.back().push_back((i * capacity + j) % 12 + 1);
  }
  // The count-and-value constructor: a tube of `capacity` zeros, 0 being an empty slot. Two of
  // these bring the board to 14 tubes.
  tubes.emplace_back(size_t(capacity), 0);
  tubes.emplace_back(size_t(capacity), 0);
  return {"two_rows_" + std::to_string(capacity), tubes, {}};
}

// The camera keeps the board clear of the bars: a board of two rows of short tubes (the
// smallest view still shows it) and one of tall tubes (it fills the view's height).
TEST_F(ScreenLayoutTest, TheBarsLeaveTheBoardItsRoomOnEveryWindowShape) {
  for (const WindowShape& shape : Shapes()) {
    Reopen(shape, 20);
    nUI::UiMenu::gInstance->ClickPlay();
    ASSERT_TRUE(WaitUntilPlaying());
    for (int capacity : {4, 6}) {
      SCOPED_TRACE(std::string(shape.name) + ", tubes of " + std::to_string(capacity));
      // Replaces the board inside the running game, so the second capacity is also a test of the
      // camera adapting from the first board.
      gameplay().LoadLevel(20, TwoRows(capacity), false, false, false);
      ASSERT_TRUE(WaitUntilPlaying());
      // The bounds and the camera are read only after the new board has had time to settle.
      eng::FrameRunner::RunSeconds(2.0f);
      const auto bounds = scene_.container->GetTubesBounds();
      ASSERT_TRUE(bounds);
      const eng::Camera& camera = *eng::Camera::Main();
      // World y grows upwards and screen y downwards, so the top left corner on screen is the
      // smallest x with the largest y. Taking the corners this way keeps the width and height of
      // `board` positive, which Overlap relies on.
      const eng::Vec2 topLeft = camera.WorldToScreen({bounds->Min().x, bounds->Max().y, 0});
      const eng::Vec2 bottomRight = camera.WorldToScreen({bounds->Max().x, bounds->Min().y, 0});
      const eng::Rect board{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
      auto& ingame = *nUI::UiIngame::gInstance;
      for (const char* path : {"PanelGroup/LevelPill", "PanelGroup/UiGroup/TopLeft", "PanelGroup/UiGroup/BottomBar"}) {
        const eng::Rect bar = eng::RequireRect(*ingame.GetObject().FindChild(path)).ScreenRect();
        EXPECT_FALSE(Overlap(board, bar)) << path;
      }
    }
  }
}

// The checks follow one timeline from the moment the end screen shows. At 0.9 s no step has run.
// At 1.2 s the first step has started, about 0.2 s into its wait of 0.5 s. At 1.55 s it has ended,
// the second has run, and Next has just begun to grow.
TEST_F(ScreenLayoutTest, NextAppearsAfterTheProgressStepsAndGrowsInWithAnOvershoot) {
  Reopen(Shapes().front(), 4);
  auto& endgame = *nUI::UiEndgame::gInstance;
  std::vector<std::string> order;
  // Writes one entry before its wait and one after, so the list shows whether the second step
  // started too early: "second" must come after "first done".
  endgame.AnimateProgress.push_back([&order]() -> eng::Routine {
    order.push_back("first");
    co_await eng::WaitSeconds(0.5f);
    order.push_back("first done");
  });
  endgame.AnimateProgress.push_back([&order]() -> eng::Routine {
    order.push_back("second");
    co_return;
  });
  UiController::gInstance->ShowEndGame();
  // The menu hides first; the end screen's sequence starts when it shows.
  ASSERT_TRUE(eng::FrameRunner::RunUntil([&] { return endgame.IsShow; }, 120));
  EXPECT_FALSE(endgame.NextShown()) << "not at once";
  eng::FrameRunner::RunSeconds(0.9f);
  EXPECT_TRUE(order.empty()) << "the steps wait a second";
  eng::FrameRunner::RunSeconds(0.3f);
  EXPECT_EQ(order, (std::vector<std::string>{"first"}));
  EXPECT_FALSE(endgame.NextShown()) << "Next waits for every step";
  eng::FrameRunner::RunSeconds(0.35f);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "first done", "second"}));
  ASSERT_TRUE(endgame.NextShown());
  // Caught early in the growth, while the scale is still below 1. Running more frames before this
  // line could miss that stage.
  const float growing = endgame.btnNext->GetTransform().LocalScale().x;
  EXPECT_LT(growing, 1.0f);
  float largest = growing;
  // Looks at every single frame, because the scale is above 1 only for a short part of the
  // animation; a look at the end alone would find exactly 1.
  for (int i = 0; i < 40; ++i) {
    eng::FrameRunner::Run(1);
    largest = std::max(largest, endgame.btnNext->GetTransform().LocalScale().x);
  }
  EXPECT_GT(largest, 1.01f) << "it overshoots a little";
  EXPECT_FLOAT_EQ(endgame.btnNext->GetTransform().LocalScale().x, 1.0f) << "and rests at full size after 0.5 s";

  // Shown again, the sequence starts over: Next hides until it has run.
  UiController::gInstance->ShowMenu();
  // Lets the end screen finish hiding, so that the IsShow awaited below belongs to the second
  // showing and not the first.
  eng::FrameRunner::RunSeconds(0.5f);
  UiController::gInstance->ShowEndGame();
  ASSERT_TRUE(eng::FrameRunner::RunUntil([&] { return endgame.IsShow; }, 120));
  EXPECT_FALSE(endgame.NextShown());
}

// Shows the end screen 24 times and collects the keys. If the four are picked evenly and
// independently, the chance of seeing just one key throughout is 1 in 4 to the power of 23, so
// asking for at least two does not make the test flaky.
TEST_F(ScreenLayoutTest, TheCheerIsOneOfTheFourAtRandom) {
  Reopen(Shapes().front(), 4);
  auto& endgame = *nUI::UiEndgame::gInstance;
  const std::vector<std::string> keys = {"TextPerfect.Awesome", "TextPerfect.Excellent", "TextPerfect.Fantastic",
                                         "TextPerfect.Great"};
  EXPECT_EQ(endgame.randomText, keys);
  std::set<std::string> seen;
  auto& menu = *nUI::UiMenu::gInstance;
  for (int i = 0; i < 24; ++i) {
    // Each screen shows only once the one before has finished hiding.
    UiController::gInstance->ShowEndGame();
    ASSERT_TRUE(eng::FrameRunner::RunUntil([&] { return endgame.IsShow; }, 120));
    // The key is read anew after each showing. The set drops repeats, so its size is the number of
    // different cheers seen.
    seen.insert(endgame.PerfectKey());
    EXPECT_NE(endgame.txtPerfect->Text(), endgame.PerfectKey()) << "a translation, not the key";
    UiController::gInstance->ShowMenu();
    ASSERT_TRUE(eng::FrameRunner::RunUntil([&] { return menu.IsShow; }, 120));
  }
  for (const std::string& key : seen) EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
  EXPECT_GE(seen.size(), 2u);
}

// Each button answers with its own signal, through the real tap path.
TEST_F(ScreenLayoutTest, EachButtonRaisesItsOwnSignal) {
  Reopen(Shapes().front(), 4);
  auto& menu = *nUI::UiMenu::gInstance;
  auto& ingame = *nUI::UiIngame::gInstance;
  auto& setting = *nUI::UiSetting::gInstance;
  std::vector<std::string> raised;
  // Keeps the connections for the whole test; Connect's result must not be dropped.
  std::vector<eng::Subscription> subscriptions;
  // The handler captures `name` by value, since the parameter is gone once this helper returns,
  // and `raised` by reference, since all handlers write to the one list.
  const auto count = [&](eng::Signal<>& signal, const char* name) {
    subscriptions.push_back(signal.Connect([&raised, name] { raised.push_back(name); }));
  };
  // Play and continue have no case of their own below, but they are recorded too, so a button that
  // raised one of them by mistake would fail its comparison.
  count(menu.onClickPlay, "play");
  count(menu.onClickContinue, "continue");
  count(menu.onClickSetting, "setting");
  count(ingame.onClickHome, "home");
  count(ingame.onClickReplay, "replay");
  count(ingame.onClickSkipLevel, "skip");
  count(setting.onClickBack, "back");
  struct Case {
    nUI::nUIState state;
    eng::Object* button;
    const char* expected;
  };
  for (const Case& c : {Case{nUI::nUIState::Menu, menu.btnSetting, "setting"}, Case{nUI::nUIState::Setting, setting.btnBack, "back"},
                        Case{nUI::nUIState::Ingame, ingame.btnSkipLevel, "skip"}, Case{nUI::nUIState::Ingame, ingame.btnHome, "home"},
                        Case{nUI::nUIState::Ingame, ingame.btnReplay, "replay"}}) {
    SCOPED_TRACE(c.expected);
    // Emptied before the screen opens, so a signal raised by merely showing the screen would count
    // as a failure as well.
    raised.clear();
    if (c.state == nUI::nUIState::Menu) UiController::gInstance->ShowMenu();
    if (c.state == nUI::nUIState::Setting) UiController::gInstance->ShowSetting();
    if (c.state == nUI::nUIState::Ingame) UiController::gInstance->ShowInGame();
    ingame.ShowBtnSkipLevel(true);  // offered from the first failed tries on; shown here for the tap
    // The tap goes to the button on the visible screen, so the previous screen must be gone and
    // this one in place.
    eng::FrameRunner::RunSeconds(0.5f);
    ASSERT_TRUE(game_->TapButton(c.button));
    // Compares the whole list: a missing signal, a second one from another button, or the same one
    // raised twice all fail.
    EXPECT_EQ(raised, (std::vector<std::string>{c.expected}));
  }
}

// Starts with no level under way, so Play is offered, then leaves a level through Home without
// winning it, which turns the offer into Continue.
TEST_F(ScreenLayoutTest, TheMenuOffersContinueForALeftLevelAndPlayOtherwise) {
  Reopen(Shapes().front(), 4);
  auto& menu = *nUI::UiMenu::gInstance;
  EXPECT_TRUE(menu.btnPlay->ActiveSelf());
  EXPECT_FALSE(menu.btnContinue->ActiveSelf());
  EXPECT_EQ(menu.LevelLine(), "Level 5");
  menu.ClickPlay();
  ASSERT_TRUE(WaitUntilPlaying());
  nUI::UiIngame::gInstance->ClickHome();
  // The in-game screen hides first; the menu picks its button when it shows.
  ASSERT_TRUE(eng::FrameRunner::RunUntil([&] { return Showing(nUI::nUIState::Menu) && menu.IsShow; }, 300));
  eng::FrameRunner::Run(2);
  EXPECT_FALSE(menu.btnPlay->ActiveSelf());
  EXPECT_TRUE(menu.btnContinue->ActiveSelf());
  std::vector<std::string> raised;
  // Both signals are recorded, so a Continue button wired to Play would show up as "play" and not
  // just as a missing entry.
  auto play = menu.onClickPlay.Connect([&] { raised.push_back("play"); });
  auto resume = menu.onClickContinue.Connect([&] { raised.push_back("continue"); });
  ASSERT_TRUE(game_->TapButton(menu.btnContinue));
  EXPECT_EQ(raised, (std::vector<std::string>{"continue"}));
}

TEST_F(ScreenLayoutTest, TheSettingsShowTheVersionInTheLanguageInUse) {
  Reopen(Shapes().front(), 4);
  UiController::gInstance->ShowSetting();
  ASSERT_TRUE(eng::FrameRunner::RunUntil([] { return nUI::UiSetting::gInstance->IsShow; }, 120));
  eng::FrameRunner::Run(3);
  // The same component is read before and after the switch, so the test shows that the text on the
  // open screen changes in place, without the settings being shown again.
  const auto* text = nUI::UiSetting::gInstance->txtVersion->GetComponent<eng::UIText>();
  EXPECT_EQ(text->Text(), "Version 1.0.0");
  LocalizationController::SelectLanguage("Portuguese");
  eng::FrameRunner::Run(3);
  // Only the word is translated; the number stays as it was.
  EXPECT_EQ(text->Text(), "Versão 1.0.0");
}

// Each screen carries show and hide animations for the panel base to play, and each of them
// finds what it animates (a wrong path would only keep time).
TEST_F(ScreenLayoutTest, EveryScreenHasShowAndHideAnimationsThatFindTheirTargets) {
  Reopen(Shapes().front(), 4);
  const std::vector<const eng::Component*> panels = {nUI::UiMenu::gInstance, nUI::UiIngame::gInstance,
                                                     nUI::UiEndgame::gInstance, nUI::UiSetting::gInstance};
  for (const eng::Component* panel : panels) {
    for (const char* id : {"show", "hide"}) {
      SCOPED_TRACE(panel->GetObject().Name() + " " + id);
      // Gathers the panel's animations with this id. The constructor takes a non-const object,
      // hence the cast.
      lib::tarn::UI::Tween::UITweenManager2 group(const_cast<eng::Object&>(panel->GetObject()), id);
      // Needed besides the loop below, which would pass without checking anything if the group
      // were empty.
      EXPECT_FALSE(group.IsEmpty());
      for (const auto& tween : group.tweens) EXPECT_NE(tween->ResolveTarget(), nullptr) << tween->record.target;
    }
  }
}

// Every picture the screens name is shipped: a misspelt name would draw a plain rectangle.
TEST_F(ScreenLayoutTest, EveryPictureTheScreensNameIsShipped) {
  Reopen(Shapes().front(), 4);
  std::vector<std::string> missing;
  std::function<void(const eng::Object&)> visit = [&](const eng::Object& object) {
    // Returns before the children are visited, so the whole branch under the language slot is left
    // out.
    if (&object == nUI::UiSetting::gInstance->languageSlot) return;
    if (const auto* image = object.GetComponent<eng::UIImage>(); image && !image->GetPicture()) {
      // Both conditions are needed: a see-through image by another name is still reported, and so
      // is a fully opaque "Shade".
      const bool plainShade = image->GetColor().a < 1 && object.Name() == "Shade";
      const bool tapArea = image->GetColor().a == 0;  // takes taps, draws nothing
      // Collects the names instead of failing at the first one, so a single run lists every
      // missing picture.
      if (!plainShade && !tapArea) missing.push_back(object.Name());
    }
    // Inactive children are visited too, unlike in ExpectTextsFit, so a picture on a button that
    // is hidden at the moment is also checked.
    for (size_t i = 0; i < object.ChildCount(); ++i) visit(*object.Child(i));
  };
  // The screens' pictures; the language button and pop-up paint theirs in code, by no name.
  const std::vector<const eng::Component*> screens = {nUI::UiMenu::gInstance, nUI::UiIngame::gInstance,
                                                      nUI::UiEndgame::gInstance, nUI::UiSetting::gInstance};
  for (const eng::Component* screen : screens) visit(screen->GetObject());
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

}  // namespace
