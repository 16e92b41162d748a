// The facade and the rules of the one alert on screen, without any drawing: a recording bridge
// stands in for the view.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/popup/AlertBridge.h"
#include "framework/popup/NativePopup.h"

namespace {

using Vantor::Alert;
using Vantor::AlertButtonRole;
using Vantor::AlertKind;
using Vantor::NativePopup;
using Vantor::ToastStyle;

// Keeps the alerts as a view would, and counts what it was told.
class RecordingBridge : public Vantor::AlertBridge {
 public:
  void ShowToast(const std::string& message, ToastStyle style) override { toasts.push_back({message, style}); }
  std::vector<Alert> shown;  // copies (without callbacks that matter here)
  int hidden = 0;
  std::vector<std::pair<std::string, ToastStyle>> toasts;

 protected:
  // Copies the texts and roles but leaves each callback empty, so nothing kept in `shown` can
  // answer a dialog or hold on to what a callback captured.
  void OnAlertShown(const Alert& alert) override {
    Alert copy;
    copy.kind = alert.kind;
    copy.title = alert.title;
    copy.message = alert.message;
    copy.touchOutSide = alert.touchOutSide;
    for (const auto& button : alert.buttons) copy.buttons.push_back({button.label, button.role, {}});
    shown.push_back(std::move(copy));
  }
  void OnAlertHidden() override { ++hidden; }
};

class NativePopupTest : public ::testing::Test {
 protected:
  // NativePopup keeps a plain pointer to this member, so TearDown has to clear it before the
  // fixture is destroyed.
  void SetUp() override { NativePopup::SetBridge(&bridge); }
  void TearDown() override { NativePopup::ClearBridge(&bridge); }
  RecordingBridge bridge;
  std::vector<std::string> calls;  // the callbacks that ran, in order
  // Captures `this`, so the callback may run only while the fixture is alive. The name is copied
  // into it.
  Vantor::PopupCallback Record(std::string name) {
    return [this, name] { calls.push_back(name); };
  }
  // The three dialogs, each with a callback per button named after its label.
  void ShowDialog(AlertKind kind, bool touchOutSide = false) {
    switch (kind) {
      case AlertKind::Info:
        NativePopup::ShowMessage("Saved", "Your game is saved.", "OK", Record("OK"), touchOutSide);
        break;
      case AlertKind::Confirm:
        NativePopup::ShowQuestion("Quit?", "Leave the level?", "Yes", "No", Record("Yes"), Record("No"), touchOutSide);
        break;
      case AlertKind::Neutral:
        NativePopup::ShowNeutral("Rate us", "Do you like it?", "Rate", "Later", "Never", Record("Rate"), Record("Later"),
                                 Record("Never"), touchOutSide);
        break;
    }
  }
};

// `labels` and `roles` run in parallel: entry i of both describes button i, and the same index is
// what Answer takes. With three buttons the neutral one is in the middle, so "Later" is index 1.
struct DialogCase {
  AlertKind kind;
  std::string title;
  std::string message;
  std::vector<std::string> labels;
  std::vector<AlertButtonRole> roles;
};

TEST_F(NativePopupTest, EachDialogReachesTheViewWithItsTextsButtonsAndTouchOutside) {
  const std::vector<DialogCase> cases = {
      {AlertKind::Info, "Saved", "Your game is saved.", {"OK"}, {AlertButtonRole::Positive}},
      {AlertKind::Confirm, "Quit?", "Leave the level?", {"Yes", "No"}, {AlertButtonRole::Positive, AlertButtonRole::Negative}},
      {AlertKind::Neutral,
       "Rate us",
       "Do you like it?",
       {"Rate", "Later", "Never"},
       {AlertButtonRole::Positive, AlertButtonRole::Neutral, AlertButtonRole::Negative}},
  };
  for (const auto& c : cases)
    for (bool touchOutSide : {false, true}) {
      SCOPED_TRACE(c.title + (touchOutSide ? " touchOutSide" : ""));
      // The dialogs of earlier rounds are never answered; each is replaced by the next. Clearing
      // the record leaves only this round's alert to count.
      bridge.shown.clear();
      ShowDialog(c.kind, touchOutSide);
      ASSERT_EQ(bridge.shown.size(), 1u);
      const Alert& alert = bridge.shown[0];
      EXPECT_EQ(alert.kind, c.kind);
      EXPECT_EQ(alert.title, c.title);
      EXPECT_EQ(alert.message, c.message);
      EXPECT_EQ(alert.touchOutSide, touchOutSide);
      ASSERT_EQ(alert.buttons.size(), c.labels.size());
      for (size_t i = 0; i < c.labels.size(); ++i) {
        EXPECT_EQ(alert.buttons[i].label, c.labels[i]);
        EXPECT_EQ(alert.buttons[i].role, c.roles[i]);
      }
      // `calls` is not cleared between rounds, so this also shows that replacing an alert runs
      // none of its callbacks.
      EXPECT_TRUE(calls.empty()) << "showing calls nothing";
    }
}

TEST_F(NativePopupTest, ToastsReachTheViewWithTheirStyleShortByDefault) {
  // Without a style the toast is Short, which lasts 2 s; Long lasts 3.5 s.
  NativePopup::ShowToast("Copied");
  NativePopup::ShowToast("Saved to the gallery", ToastStyle::Long);
  ASSERT_EQ(bridge.toasts.size(), 2u);
  EXPECT_EQ(bridge.toasts[0], (std::pair<std::string, ToastStyle>{"Copied", ToastStyle::Short}));
  EXPECT_EQ(bridge.toasts[1], (std::pair<std::string, ToastStyle>{"Saved to the gallery", ToastStyle::Long}));
  EXPECT_FLOAT_EQ(Vantor::ToastSeconds(ToastStyle::Short), 2.0f);
  EXPECT_FLOAT_EQ(Vantor::ToastSeconds(ToastStyle::Long), 3.5f);
}

TEST_F(NativePopupTest, EachButtonAnswersItsOwnCallbackExactlyOnce) {
  const std::vector<std::pair<AlertKind, std::vector<std::string>>> dialogs = {
      {AlertKind::Info, {"OK"}}, {AlertKind::Confirm, {"Yes", "No"}}, {AlertKind::Neutral, {"Rate", "Later", "Never"}}};
  // Goes through every button of every dialog, 1 + 2 + 3 = 6 presses, each on a newly shown alert.
  for (const auto& [kind, labels] : dialogs)
    for (size_t pressed = 0; pressed < labels.size(); ++pressed) {
      SCOPED_TRACE(labels[pressed]);
      calls.clear();
      bridge.hidden = 0;
      ShowDialog(kind);
      // Answer returns true only if an alert was there to take the press. It hides the alert and
      // runs the one callback.
      EXPECT_TRUE(bridge.Answer(pressed));
      EXPECT_FALSE(bridge.HasAlert());
      EXPECT_EQ(bridge.hidden, 1);
      // A second tap on the same or another button, and a tap outside, find nothing to answer.
      EXPECT_FALSE(bridge.Answer(pressed));
      // After "Yes" or "No" this tries the first button, so for "No" it is a different button from
      // the one pressed.
      EXPECT_FALSE(bridge.Answer(0));
      EXPECT_FALSE(bridge.TapOutside());
      // Comparing the whole list catches a callback that ran twice as well as one from the wrong
      // button.
      EXPECT_EQ(calls, std::vector<std::string>{labels[pressed]});
      EXPECT_EQ(bridge.hidden, 1);
    }
}

TEST_F(NativePopupTest, ATapOutsideClosesOnlyADialogThatAllowsItAndCallsNoButton) {
  for (AlertKind kind : {AlertKind::Info, AlertKind::Confirm, AlertKind::Neutral}) {
    SCOPED_TRACE(int(kind));
    bridge.hidden = 0;
    ShowDialog(kind, /*touchOutSide=*/false);
    EXPECT_FALSE(bridge.TapOutside());
    EXPECT_TRUE(bridge.HasAlert()) << "it waits for a button";
    // Closes the dialog by its first button, so the next one starts with nothing on screen and
    // `hidden` at 1.
    EXPECT_TRUE(bridge.Answer(0));

    ShowDialog(kind, /*touchOutSide=*/true);
    EXPECT_TRUE(bridge.TapOutside());
    EXPECT_FALSE(bridge.HasAlert());
    EXPECT_FALSE(bridge.Answer(0)) << "its buttons are gone with it";
    // One for the button press and one for the accepted tap outside; the refused tap hid nothing.
    EXPECT_EQ(bridge.hidden, 2);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"OK", "Yes", "Rate"})) << "only the buttons pressed while showing";
}

TEST_F(NativePopupTest, ASecondAlertReplacesTheOneShowingWhoseCallbacksNeverRun) {
  ShowDialog(AlertKind::Confirm);
  ShowDialog(AlertKind::Neutral, /*touchOutSide=*/true);
  ASSERT_EQ(bridge.shown.size(), 2u);
  EXPECT_EQ(bridge.hidden, 0) << "replaced in place";
  ASSERT_NE(bridge.CurrentAlert(), nullptr);
  EXPECT_EQ(bridge.CurrentAlert()->title, "Rate us");
  // Index 1 is "Later" in the new alert but would have been "No" in the replaced question, so the
  // recorded name shows which alert answered.
  EXPECT_TRUE(bridge.Answer(1));
  EXPECT_EQ(calls, std::vector<std::string>{"Later"});
  EXPECT_FALSE(bridge.Answer(0));
  EXPECT_EQ(calls, std::vector<std::string>{"Later"}) << "the replaced question never answers";
}

TEST_F(NativePopupTest, ACallbackMayOpenTheNextAlertWhichStays) {
  NativePopup::ShowQuestion("Reset?", "Start over?", "Yes", "No", [this] {
    calls.push_back("Yes");
    // Opens the next alert from inside the first one's callback. The first must already be taken
    // down by then, because hiding it after the callback would close this new alert.
    NativePopup::ShowMessage("Done", "Progress reset.", "OK", Record("OK"));
  });
  EXPECT_TRUE(bridge.Answer(0));
  ASSERT_TRUE(bridge.HasAlert());
  EXPECT_EQ(bridge.CurrentAlert()->title, "Done");
  // The new alert is a full one, with a working button of its own.
  EXPECT_TRUE(bridge.Answer(0));
  EXPECT_EQ(calls, (std::vector<std::string>{"Yes", "OK"}));
}

TEST_F(NativePopupTest, DismissClosesTheAlertWithoutAnyCallback) {
  // With no alert showing this does nothing, and the view gets no hidden notice.
  NativePopup::DismissCurrentAlert();
  EXPECT_EQ(bridge.hidden, 0) << "nothing to dismiss";
  ShowDialog(AlertKind::Neutral);
  NativePopup::DismissCurrentAlert();
  EXPECT_FALSE(bridge.HasAlert());
  EXPECT_EQ(bridge.hidden, 1);
  EXPECT_FALSE(bridge.Answer(0));
  // A second dismissal finds nothing, so the count stays at 1.
  NativePopup::DismissCurrentAlert();
  EXPECT_EQ(bridge.hidden, 1);
  EXPECT_TRUE(calls.empty());
}

TEST_F(NativePopupTest, EmptyCallbacksAndAThrowingOneCloseTheDialogQuietlyOrWithALoggedError) {
  // Both callbacks are left out; pressing a button then simply closes the dialog.
  NativePopup::ShowQuestion("Quit?", "Leave the level?", "Yes", "No");
  EXPECT_TRUE(bridge.Answer(1));
  EXPECT_FALSE(bridge.HasAlert());

  eng::LogCapture log;
  // The exception must not leave Answer: the dialog closes, the press still counts as taken, and
  // the exception's text ends up in the log.
  NativePopup::ShowMessage("Oops", "", "OK", [] { throw std::runtime_error("no network"); });
  EXPECT_TRUE(bridge.Answer(0));
  EXPECT_FALSE(bridge.HasAlert());
  EXPECT_TRUE(log.Contains("NativePopup: a button's callback failed: no network"));
}

TEST(NativePopupWithoutView, NothingShowsNoCallbackRunsAndAWarningNamesTheCall) {
  // This test has no fixture and installs no bridge, so it relies on earlier tests having cleared
  // theirs. It stops here if one is left.
  ASSERT_EQ(NativePopup::Bridge(), nullptr);
  eng::LogCapture log;
  bool called = false;
  NativePopup::ShowQuestion("Quit?", "Leave?", "Yes", "No", [&] { called = true; }, [&] { called = true; }, true);
  NativePopup::ShowToast("Copied");
  NativePopup::DismissCurrentAlert();
  EXPECT_FALSE(called);
  // The warning for ShowQuestion carries the name ShowDialogConfirm, so search the log for that
  // name.
  EXPECT_TRUE(log.Contains("NativePopup: no popup view is installed for ShowDialogConfirm"));
  EXPECT_TRUE(log.Contains("NativePopup: no popup view is installed for ShowToast"));
  EXPECT_TRUE(log.Contains("NativePopup: no popup view is installed for DismissCurrentAlert"));
}

TEST(NativePopupBridge, AViewGoingAwayForgetsOnlyItself) {
  RecordingBridge first, second;
  NativePopup::SetBridge(&first);
  NativePopup::SetBridge(&second);
  // `first` is no longer the installed bridge, so clearing it changes nothing. This lets a new
  // view register before the old one is gone.
  NativePopup::ClearBridge(&first);
  EXPECT_EQ(NativePopup::Bridge(), &second);
  NativePopup::ShowToast("Hi");
  EXPECT_TRUE(first.toasts.empty());
  EXPECT_EQ(second.toasts.size(), 1u);
  // `second` is a local variable, so it has to be cleared before the test returns, or NativePopup
  // would keep a pointer to a destroyed bridge.
  NativePopup::ClearBridge(&second);
  EXPECT_EQ(NativePopup::Bridge(), nullptr);
}

}  // namespace
