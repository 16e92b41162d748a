// The five-tap hide button of the in-game screen with its one-second reset, and the settings'
// sound, vibration, rate and privacy buttons, tapped through the real tap path.
#include <string>
#include <vector>

#include "ButtonsFixture.h"
#include "engine/core/Time.h"
#include "framework/host/PellarSettings.h"
#include "services/RateGameController.h"
#include "ui/buttons/UIButtonHideUI.h"
#include "ui/buttons/UiButtonSwitches.h"
#include "ui/panels/UiSetting.h"
#include "ui/rating/RateGamePrompt.h"

namespace {

using doubles::FakeAdUnitScript;
using nController::PersistentData;
using nController::RateGameController;
using nUI::nButton::UIButtonHideUI;
using testing_buttons::ButtonsTest;

// Each test starts a game on level 3 through StartPlaying, taps with game_->TapButton and then
// reads the outcome from screen objects, stored player data and the fakes. The first group spaces
// its taps in real time and watches the bars of the in-game screen. The second opens the settings
// panel and compares what it shows with PersistentData, RateGameController and the recorded
// click_button events. StartPlaying has to come first, because it installs fakes_ and brings up
// the screens that the helpers reach through their gInstance pointers.
class HideButtonTest : public ButtonsTest {
 protected:
  UIButtonHideUI& hide() {
    return *nUI::UiIngame::gInstance->panelGroup->GetComponentInChildren<UIButtonHideUI>();
  }
  // True only while all three parts are active: the bottom bar, TopLeft and the level text. A
  // single hidden part makes it false.
  bool BarsShown() {
    const auto* ingame = nUI::UiIngame::gInstance;
    return ingame->bottomBar->ActiveSelf() && ingame->uiGroup->FindChild("TopLeft")->ActiveSelf() &&
           ingame->panelGroup->FindChild("LevelPill/TxtLevel")->ActiveSelf();
  }
};

TEST_F(HideButtonTest, FiveQuickTapsToggleTheBarsAndASecondWithoutATapStartsTheCountAgain) {
  struct Case {
    const char* what;
    // The number of entries is the number of taps. A pause above one second, such as 1.1, splits
    // the taps into two separate counts.
    std::vector<float> pauses;  // seconds of real time before each tap
    bool paused;                // the game's time stands still meanwhile
    bool shownAfter;
  } cases[] = {
      {"five quick taps", {0, 0.1f, 0.1f, 0.1f, 0.1f}, false, false},
      {"a sixth in the same second does nothing", {0, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, false, false},
      {"four, a pause, four more", {0, 0.1f, 0.1f, 0.1f, 1.1f, 0.1f, 0.1f, 0.1f}, false, true},
      {"five, a pause, five more", {0, 0.1f, 0.1f, 0.1f, 0.1f, 1.1f, 0.1f, 0.1f, 0.1f, 0.1f}, false, true},
      {"just under a second apart", {0, 0.9f, 0.9f, 0.9f, 0.9f}, false, false},
      {"on real time while the game stands still", {0, 0.1f, 0.1f, 0.1f, 1.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, true, false},
  };
  StartPlaying(3);
  for (const Case& c : cases) {
    eng::FrameRunner::RunSeconds(1.5f);  // the last case's count has reset
    if (!hide().isVisible) {             // the last case hid the bars: five taps show them again
      for (int i = 0; i < 5; ++i) ASSERT_TRUE(game_->TapButton(&hide().GetObject()));
      // Lets the five restoring taps expire as well; otherwise the case's first tap would be added
      // to their count.
      eng::FrameRunner::RunSeconds(1.5f);
    }
    ASSERT_TRUE(BarsShown()) << c.what;
    if (c.paused) eng::Time::SetTimeScale(0);
    for (float pause : c.pauses) {
      eng::FrameRunner::RunSeconds(pause);
      ASSERT_TRUE(game_->TapButton(&hide().GetObject())) << c.what;
    }
    // The time scale outlives a case, so it goes back to 1 before the next one starts.
    eng::Time::SetTimeScale(1);
    EXPECT_EQ(BarsShown(), c.shownAfter) << c.what;
    EXPECT_EQ(hide().isVisible, c.shownAfter) << c.what;
  }
}

class SettingButtonsTest : public ButtonsTest {
 protected:
  void OpenSettings() {
    nUI::UiController::gInstance->ShowSetting();
    eng::FrameRunner::RunSeconds(1);
  }
  eng::Object* SettingButton(eng::Object* holder, const char* name) { return holder ? holder->FindChild(name) : nullptr; }
  // Position and value of each click_button event in the order recorded. Clicks made before the
  // settings opened may be in it too, so callers look at the end of the list or count from a
  // remembered size.
  std::vector<std::pair<std::string, std::string>> Clicks() const {
    std::vector<std::pair<std::string, std::string>> clicks;
    for (const auto& event : fakes_->analytics->Named("click_button"))
      clicks.emplace_back(event.Parameter("position"), event.Parameter("value"));
    return clicks;
  }
  // `prepare` runs inside StartPlaying after the player data is initialised and before the game
  // starts, so values stored there are already in place when the screens are built.
  void StartInSettings(const std::function<void()>& prepare = {}) {
    StartPlaying(3, FakeAdUnitScript::Fills(), prepare);
    OpenSettings();
  }
};

TEST_F(SettingButtonsTest, TheSwitchesFlipTheirStoredValueShowItAndReportTheStateAfterTheTap) {
  struct Case {
    // A pointer to member, so the table can be filled before a UiSetting exists; it is applied to
    // gInstance once the settings are open.
    eng::Object* nUI::UiSetting::*holder;
    const char* button;
    lib::tarn::PersistentDataObject::PrefsValue<bool>& (*value)();
    const char* position;
  } cases[] = {
      {&nUI::UiSetting::soundSlot, "BtnSound", &PersistentData::Sound, "setting_sound"},
      {&nUI::UiSetting::vibrationSlot, "BtnVibration", &PersistentData::Vibration, "setting_vibration"},
  };
  StartInSettings();
  auto* setting = nUI::UiSetting::gInstance;
  for (const Case& c : cases) {
    eng::Object* button = SettingButton(setting->*c.holder, c.button);
    ASSERT_NE(button, nullptr) << c.button;
    // Remembered so that the two taps below are found at clicks[before] and clicks[before + 1],
    // whatever was reported earlier.
    const size_t before = Clicks().size();
    ASSERT_TRUE(c.value().Value()) << "on for a fresh player";
    EXPECT_TRUE(button->FindChild("On")->ActiveSelf());
    ASSERT_TRUE(game_->TapButton(button));
    EXPECT_FALSE(c.value().Value()) << c.button;
    EXPECT_FALSE(button->FindChild("On")->ActiveSelf()) << c.button;
    EXPECT_TRUE(button->FindChild("Off")->ActiveSelf()) << c.button;
    eng::FrameRunner::RunSeconds(0.3f);  // past the click throttle
    ASSERT_TRUE(game_->TapButton(button));
    EXPECT_TRUE(c.value().Value()) << c.button;
    EXPECT_TRUE(button->FindChild("On")->ActiveSelf()) << c.button;
    const auto clicks = Clicks();
    ASSERT_EQ(clicks.size(), before + 2) << c.button;
    // The value starts on, so the first tap must report "off" and the second "on". Reporting the
    // state before the tap would swap the two.
    EXPECT_EQ(clicks[before], (std::pair<std::string, std::string>{c.position, "off"}));
    EXPECT_EQ(clicks[before + 1], (std::pair<std::string, std::string>{c.position, "on"}));
  }
}

TEST_F(SettingButtonsTest, ThePrivacyButtonOpensTheConfiguredHttpsPageOnly) {
  StartInSettings();
  eng::Object* privacy = SettingButton(nUI::UiSetting::gInstance->privacySlot, "BtnPrivacy");
  const std::string configured = Vantor::PellarSettings::PrivacyUrl();
  ASSERT_TRUE(configured.starts_with("https://")) << "the shipped settings name a page";
  ASSERT_TRUE(game_->TapButton(privacy));
  // Compares the whole list, so a second page opened by the same tap would fail as well.
  EXPECT_EQ(fakes_->urls->opened, std::vector<std::string>{configured});
  EXPECT_EQ(Clicks().back(), (std::pair<std::string, std::string>{"setting_privacy_policy", ""}));
}

TEST_F(SettingButtonsTest, TheRateButtonOpensThePromptWithoutMovingTheThresholdsAndGoesOnceThePlayerRated) {
  StartInSettings();
  eng::Object* rate = SettingButton(nUI::UiSetting::gInstance->rateSlot, "BtnRate");
  ASSERT_NE(rate, nullptr);
  ASSERT_TRUE(rate->ActiveInHierarchy());
  ASSERT_TRUE(game_->TapButton(rate));
  eng::FrameRunner::Run(3);
  EXPECT_EQ(RateGameController::Page(), 1);
  EXPECT_EQ(Clicks().back(), (std::pair<std::string, std::string>{"setting_rate", ""}));
  EXPECT_EQ(RateGameController::LevelRateGame(), 10);
  EXPECT_EQ(RateGameController::RateGameLevelIncrease(), 10);
  // Two stars: rated for good.
  auto* prompt = nUI::nRating::RateGamePrompt::gInstance;
  // Index 1 is the second star, counted from zero.
  ASSERT_TRUE(game_->TapButton(&prompt->rate1->stars.at(1)->GetObject()));
  eng::FrameRunner::RunSeconds(1.2f);
  ASSERT_EQ(RateGameController::Page(), 2);
  EXPECT_TRUE(RateGameController::IsRateGame());
  ASSERT_TRUE(game_->TapButton(prompt->btnClose));
  eng::FrameRunner::RunSeconds(0.5f);
  // Leaving for the menu and opening the settings again gives the panel a chance to react to the
  // rating. `rate` still points to the button found at the start, so the check relies on the panel
  // keeping that object.
  nUI::UiController::gInstance->ShowMenu();
  eng::FrameRunner::RunSeconds(1);
  OpenSettings();
  EXPECT_FALSE(rate->ActiveInHierarchy()) << "the rate button is gone for a player who rated";
}

}  // namespace
