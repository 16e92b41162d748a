// The dialog and the toast drawn by the real game, headless on the fixed clock: the facade's
// calls reach the views, taps go through the game's real tap path, pictures are captured at
// three window shapes (written to test-data/popup-captures so they can be looked at).
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game/Autoplay.h"
#include "engine/core/Time.h"
#include "engine/present/Capture.h"
#include "engine/present/Input.h"
#include "engine/present/ui/UIRect.h"
#include "framework/popup/NativePopup.h"
#include "tests/game/GameFixture.h"
#include "ui/popup/PopupViews.h"

using namespace testing_game;
using Vantor::NativePopup;
using Vantor::ToastStyle;

namespace {

// Fixture that runs the real game with the popup views installed and drives it frame by frame.
// StartWithViews comes first in a test, since dialog(), toast() and OutsidePoint() go through the
// views it fills in. Callbacks made by Record write to calls, so a test reads from there which
// buttons answered, and in what order.
class PopupViewTest : public GameTest {
 protected:
  // The game at a level, with the views installed the way start-up installs them.
  void StartWithViews(int width = 540, int height = 960) {
    game::HeadlessOptions options;
    options.dataDir = dataDir_;
    options.width = width;
    options.height = height;
    options.quiet = true;
    // The views are installed once the game is open and its scene is known, and only then is the
    // level awaited.
    game_ = std::make_unique<game::HeadlessGame>(options);
    ASSERT_TRUE(game_->Open());
    scene_ = game_->Scene();
    views = nUI::InstallPopupViews();
    ASSERT_NE(views.dialog, nullptr);
    ASSERT_NE(views.toast, nullptr);
    ASSERT_TRUE(WaitUntilPlaying());
    eng::FrameRunner::RunSeconds(1.0f);
  }
  nUI::PopupDialogView& dialog() { return *views.dialog; }
  // Tests call this before they read positions or expect the dialog to be gone, because both are
  // wrong while an animation is still running. The 0.4 seconds must stay longer than the dialog's
  // show and hide animations.
  nUI::ToastView& toast() { return *views.toast; }
  // Lets the show or hide animation finish.
  void Settle() { eng::FrameRunner::RunSeconds(0.4f); }
  // Index 0 is the yes or first button. ButtonAt gives null for a slot the current dialog does not
  // use, so index must be below the number of buttons shown.
  bool TapButton(size_t index) { return game_->TapButton(dialog().ButtonAt(index)); }
  // The injected tap is handled by the frames that follow, so two are run before the caller looks
  // at the outcome. Unlike TapButton, this aims at a place and not at a button, which lets a test
  // tap where nothing should answer.
  void TapScreen(eng::Vec2 point) {
    eng::Input::InjectTap(point);
    eng::FrameRunner::Run(2);
  }
  // A point of the backdrop well away from the card (near the top of the window).
  eng::Vec2 OutsidePoint() const {
    // A third of the way from the window's top to the card's top, on the card's middle line: a
    // card starting at y = 300 gives y = 100. The card has to be in its final place with room
    // above it, so let the dialog settle first.
    const eng::Rect panel = eng::RequireRect(*views.dialog->Panel()).ScreenRect();
    return {panel.x + panel.w / 2, panel.y / 3};
  }
  // The name is copied into the callback, so it outlives the caller's string. The fixture is
  // captured by pointer, so the callback must not run after the test has ended.
  Vantor::PopupCallback Record(std::string name) {
    return [this, name] { calls.push_back(name); };
  }
  // Each button records its own label, which lets a test compare calls directly with the text on
  // the button it tapped.
  void ShowNeutral(bool touchOutSide = false) {
    NativePopup::ShowNeutral("Enjoying Tube Sort?", "Tell us what you think: a rating helps us make more levels.",
                             "Rate now", "Later", "No, thanks", Record("Rate now"), Record("Later"),
                             Record("No, thanks"), touchOutSide);
  }

  // Replaced on every StartWithViews, so after a restart dialog() and toast() mean the views of
  // the newest game.
  nUI::PopupViews views;
  // Answers in the order they came; a button answering twice would show as two entries.
  std::vector<std::string> calls;
};

TEST_F(PopupViewTest, TheDialogShowsTheCallsTextsAndButtonsOverTheGame) {
  StartWithViews();
  // The static calls of NativePopup go to whatever the bridge holds, so the rest of the test
  // depends on this being the dialog just installed.
  EXPECT_EQ(NativePopup::Bridge(), views.dialog);
  EXPECT_FALSE(dialog().IsVisible());
  NativePopup::ShowQuestion("Leave the level?", "Your moves in this level will be lost.", "Leave", "Stay");
  Settle();
  ASSERT_TRUE(dialog().IsVisible());
  EXPECT_EQ(dialog().Title()->Text(), "Leave the level?");
  EXPECT_EQ(dialog().Message()->Text(), "Your moves in this level will be lost.");
  EXPECT_EQ(dialog().ButtonLabel(0), "Leave");
  EXPECT_EQ(dialog().ButtonLabel(1), "Stay");
  // A question fills slots 0 and 1 only, so the third one has to report no button.
  EXPECT_EQ(dialog().ButtonAt(2), nullptr);
  // Yes on the right of no, both inside the card, the card inside the window.
  const eng::Rect yes = eng::RequireRect(*dialog().ButtonAt(0)).ScreenRect();
  const eng::Rect no = eng::RequireRect(*dialog().ButtonAt(1)).ScreenRect();
  const eng::Rect card = eng::RequireRect(*dialog().Panel()).ScreenRect();
  // Strictly greater, so the two buttons neither overlap nor touch.
  EXPECT_GT(yes.x, no.x + no.w);
  EXPECT_GE(no.x, card.x);
  EXPECT_LE(yes.x + yes.w, card.x + card.w);
  EXPECT_LE(yes.y + yes.h, card.y + card.h);
  EXPECT_GT(card.x, 0);
  // 540 is the default window width of StartWithViews; both comparisons are strict, so some
  // backdrop is left on either side of the card.
  EXPECT_LT(card.x + card.w, 540);
}

TEST_F(PopupViewTest, EachButtonTappedAnswersItsCallbackOnceAndTheDialogLeaves) {
  StartWithViews();
  const std::vector<std::string> labels = {"Rate now", "Later", "No, thanks"};
  // One game serves all three rounds. Clearing calls keeps the previous round's answer out of the
  // comparison, and each round ends with the dialog hidden before the next one opens.
  for (size_t pressed = 0; pressed < labels.size(); ++pressed) {
    SCOPED_TRACE(labels[pressed]);
    calls.clear();
    ShowNeutral();
    Settle();
    ASSERT_EQ(dialog().ButtonLabel(pressed), labels[pressed]);
    // Taken while the button is still up, because the second tap needs the place after the button
    // has gone.
    const eng::Vec2 where = eng::RequireRect(*dialog().ButtonAt(pressed)).ScreenRect().Center();
    ASSERT_TRUE(TapButton(pressed));
    // Checked before Settle: the callback has already run when the tap returns and does not wait
    // for the hide animation.
    EXPECT_EQ(calls, std::vector<std::string>{labels[pressed]});
    Settle();
    EXPECT_FALSE(dialog().IsVisible());
    TapScreen(where);  // the same place again: the dialog is gone
    // Still a single entry, so the tap on the old place has not answered again.
    EXPECT_EQ(calls, std::vector<std::string>{labels[pressed]});
  }
}

TEST_F(PopupViewTest, ATapOutsideDismissesOnlyWhenTheCallAllowsIt) {
  StartWithViews();
  ShowNeutral(/*touchOutSide=*/false);
  Settle();
  TapScreen(OutsidePoint());
  Settle();
  EXPECT_TRUE(dialog().IsVisible()) << "it waits for a button";
  const eng::Rect card = eng::RequireRect(*dialog().Panel()).ScreenRect();
  // Y grows downwards, so this is 12 pixels below the card's top edge. A tap on the card that
  // misses the buttons must neither close the dialog nor answer.
  TapScreen({card.x + card.w / 2, card.y + 12});  // on the card above the title
  EXPECT_TRUE(dialog().IsVisible());
  EXPECT_TRUE(calls.empty());

  // The first dialog is still up here; this call replaces it with one that differs only in
  // accepting a tap outside.
  ShowNeutral(/*touchOutSide=*/true);
  Settle();
  TapScreen(OutsidePoint());
  Settle();
  EXPECT_FALSE(dialog().IsVisible());
  EXPECT_TRUE(calls.empty()) << "no button answers a tap outside";
}

// The same tube is tapped with the dialog up and again after it has left, so the dialog is the one
// thing that can explain the different outcome.
TEST_F(PopupViewTest, TheBackdropKeepsTapsFromTheBoard) {
  StartWithViews();
  NativePopup::ShowMessage("Paused", "", "Go on", Record("Go on"));
  Settle();
  // A tap that got through to the board would make this tube the selected one.
  TapTube(0);
  EXPECT_EQ(gameplay().selectingTube, nullptr) << "the tube under the backdrop stays put";
  ASSERT_TRUE(TapButton(0));
  // The backdrop has to be gone before the board is tapped again, hence the wait for the hide
  // animation.
  Settle();
  TapTube(0);
  EXPECT_NE(gameplay().selectingTube, nullptr) << "with the dialog gone the board takes taps again";
  EXPECT_EQ(calls, std::vector<std::string>{"Go on"});
}

TEST_F(PopupViewTest, ASecondDialogTakesThePlaceOfTheFirst) {
  StartWithViews();
  NativePopup::ShowQuestion("First", "The first question.", "Yes", "No", Record("first yes"), Record("first no"));
  // Replacing the dialog in the middle of its show animation is the harder case: the texts, the
  // buttons and the callbacks must all be those of the second call afterwards.
  eng::FrameRunner::Run(5);  // still coming in
  ShowNeutral();
  Settle();
  EXPECT_EQ(dialog().Title()->Text(), "Enjoying Tube Sort?");
  // The first dialog had two buttons, so a label in slot 2 shows that the button row was rebuilt
  // for three.
  EXPECT_EQ(dialog().ButtonLabel(2), "No, thanks");
  ASSERT_TRUE(TapButton(0));
  Settle();
  // Slot 0 was used by both dialogs; a callback left over from the first would put "first yes" in
  // the list.
  EXPECT_EQ(calls, std::vector<std::string>{"Rate now"});
  EXPECT_FALSE(dialog().IsVisible());
}

TEST_F(PopupViewTest, DismissCurrentAlertTakesTheDialogAwayWithoutAnAnswer) {
  StartWithViews();
  ShowNeutral();
  Settle();
  // Read before the dismissal, so the last tap lands where "Rate now" used to be.
  const eng::Vec2 where = eng::RequireRect(*dialog().ButtonAt(0)).ScreenRect().Center();
  // Dismissing runs none of the three callbacks, and the later tap makes sure that the hidden
  // button cannot be reached either.
  NativePopup::DismissCurrentAlert();
  Settle();
  EXPECT_FALSE(dialog().IsVisible());
  TapScreen(where);
  EXPECT_TRUE(calls.empty());
}

TEST_F(PopupViewTest, ToastsStayTheirShortAndLongTimeOnTheFixedClock) {
  StartWithViews();
  struct Case {
    ToastStyle style;
    float seconds;
  };
  // The expected times are 2 seconds for Short and 3.5 for Long. Each round waits for the fade to
  // end, so the second toast starts from a hidden view.
  for (const Case& c : {Case{ToastStyle::Short, 2.0f}, Case{ToastStyle::Long, 3.5f}}) {
    SCOPED_TRACE(c.seconds);
    NativePopup::ShowToast("Copied to the clipboard", c.style);
    EXPECT_TRUE(toast().IsShowing());
    EXPECT_EQ(toast().Text(), "Copied to the clipboard");
    // The two waits bracket the end of the toast: Short is still showing at 1.9 seconds and over
    // at 2.05, Long is showing at 3.4 and over at 3.55.
    eng::FrameRunner::RunSeconds(c.seconds - 0.1f);
    EXPECT_TRUE(toast().IsShowing());
    eng::FrameRunner::RunSeconds(0.15f);
    // IsShowing turns false as soon as the toast's time is up, while IsVisible stays true until
    // the fade-out has finished.
    EXPECT_FALSE(toast().IsShowing());
    EXPECT_TRUE(toast().IsVisible()) << "fading out";
    // The fade began at most 0.15 seconds ago, so its full length plus 0.05 takes the clock past
    // its end.
    eng::FrameRunner::RunSeconds(nUI::ToastView::kFadeOutSeconds + 0.05f);
    EXPECT_FALSE(toast().IsVisible());
  }
}

TEST_F(PopupViewTest, AToastShownWhileAnotherIsUpReplacesItAndRunsItsOwnTime) {
  StartWithViews();
  NativePopup::ShowToast("First");
  // The second toast starts at 1.5 seconds and lasts 1, so it should end at 2.5. The check at 2.4
  // lies after the first toast's own end at 2.0, and the one at 2.55 after the second's.
  eng::FrameRunner::RunSeconds(1.5f);
  toast().Show("ADS not available!", 1.0f);  // the plain call the game's notifications use
  EXPECT_EQ(toast().Text(), "ADS not available!");
  eng::FrameRunner::RunSeconds(0.9f);
  EXPECT_TRUE(toast().IsShowing()) << "the first one's end does not cut the second short";
  eng::FrameRunner::RunSeconds(0.15f);
  EXPECT_FALSE(toast().IsShowing());
}

TEST_F(PopupViewTest, AToastRunsOnRealTimeAndTakesNoTaps) {
  StartWithViews();
  // With a scale of 0 scaled time stands still, so a toast counting game time would never end. 2.1
  // seconds of frames are just enough for a Short one counting real time.
  eng::Time::SetTimeScale(0);
  NativePopup::ShowToast("Paused");
  eng::FrameRunner::RunSeconds(2.1f);
  EXPECT_FALSE(toast().IsShowing()) << "a paused game still sees its toast go";
  // The time scale is global and would otherwise stay at 0 for the dialog half of the test.
  eng::Time::SetTimeScale(1);

  NativePopup::ShowMessage("Saved", "", "OK", Record("OK"));
  Settle();
  NativePopup::ShowToast("Over the dialog");
  // Gives the toast time to come in, so the rectangle read next is where it is drawn.
  eng::FrameRunner::Run(20);
  const eng::Rect toastRect = eng::RequireRect(*toast().ToastObject()).ScreenRect();
  // The message was shown without leave to close on an outside tap, so the dialog staying up with
  // no answer is the expected result.
  TapScreen(toastRect.Center());
  EXPECT_TRUE(dialog().IsVisible()) << "the tap passed through the toast to the backdrop, which waits";
  EXPECT_TRUE(calls.empty());
}

TEST_F(PopupViewTest, AutoplayPlaysOnWithTheViewsInstalledAndAToastUp) {
  StartWithViews();
  // Autoplay plays with taps of its own, so a toast or a hidden dialog that swallowed taps would
  // keep it from finishing three levels.
  auto& autoplay = eng::GetWorld().CreateObject("Autoplay").AddComponent<game::Autoplay>();
  autoplay.levels = 3;
  NativePopup::ShowToast("Level 1 is easy", ToastStyle::Long);
  // The limit is 7200 frames, two minutes at 60 frames a second; reaching it without Finished()
  // fails the test instead of hanging it.
  ASSERT_TRUE(eng::FrameRunner::RunUntil([&] { return autoplay.Finished(); }, 60 * 120));
  EXPECT_EQ(autoplay.Won(), 3);
  EXPECT_FALSE(dialog().IsVisible()) << "the game opens no dialog by itself";
}

// ---- pictures ---------------------------------------------------------------------------

std::filesystem::path CaptureDir() {
  // The pictures go beside the data directory, not into it: "work/data" gives
  // "work/popup-captures". A trailing slash changes that, since the parent of "work/data/" is
  // "work/data". With the variable unset they land in the system's temporary directory itself.
  const char* data = std::getenv("TUBESORT_DATA_DIR");
  auto dir = data ? std::filesystem::path(data).parent_path() / "popup-captures" : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(dir);
  return dir;
}

// Plain mean of the three channels, rounded down: (240, 240, 250) gives 730 / 3 = 243. The
// channels are not weighted, which is enough to tell light from dark.
int Brightness(const eng::Pixel& p) { return (int(p.r) + int(p.g) + int(p.b)) / 3; }

// For a tall, a wide and a small window this checks the layout by rectangles and the contrast by
// single pixels, and saves pictures for a person to look at. The pictures are not compared with
// stored ones.
TEST_F(PopupViewTest, TheDialogAndTheToastReadWellAtEveryWindowShape) {
  struct Shape {
    int width, height;
  };
  for (const Shape& shape : {Shape{540, 960}, Shape{1280, 720}, Shape{360, 640}}) {
    const std::string name = std::to_string(shape.width) + "x" + std::to_string(shape.height);
    SCOPED_TRACE(name);
    // Each shape gets a fresh game. The old one is destroyed before the process state is reset,
    // and the data directory and settings are set up again before StartWithViews opens the next.
    game_.reset();
    game::ResetProcess();
    eng::Paths::SetDataDir(dataDir_);
    eng::Settings::Open(dataDir_);
    StartWithViews(shape.width, shape.height);
    // Taken before any popup is shown; the backdrop check below compares against it.
    const eng::Image before = eng::Capture::RenderScreen();
    EXPECT_TRUE(before.SavePng(CaptureDir() / ("game_" + name + ".png")));

    ShowNeutral();
    // Long lasts 3.5 seconds, so the toast is still fully up when the picture is taken after
    // Settle.
    NativePopup::ShowToast("ADS not available!", ToastStyle::Long);
    Settle();
    const eng::Image image = eng::Capture::RenderScreen();
    EXPECT_TRUE(image.SavePng(CaptureDir() / ("dialog_" + name + ".png")));

    const eng::Rect card = eng::RequireRect(*dialog().Panel()).ScreenRect();
    const eng::Rect pill = eng::RequireRect(*toast().ToastObject()).ScreenRect();
    // Everything inside the window, the toast below the card.
    EXPECT_GE(card.x, 0);
    EXPECT_GE(card.y, 0);
    EXPECT_LE(card.x + card.w, shape.width);
    EXPECT_LE(card.y + card.h, shape.height);
    EXPECT_LE(pill.y + pill.h, shape.height);
    EXPECT_GT(pill.y, card.y + card.h);
    // The text is big enough to read: the message's letters at least 15 pixels high.
    const float scale = float(card.w) / 900.0f;
    // The card counts as 900 units wide and the letters as 50 high, so 15 pixels need a scale of
    // 0.3, that is a card at least 270 pixels wide. In the 360 pixel window that is three quarters
    // of the width. Changing either size in the view means changing it here.
    EXPECT_GE(50 * scale, 15.0f);
    // The card is light, the backdrop darker than the game without it.
    const eng::Pixel inCard = image.At(int(card.x + card.w / 2), int(card.y + 6));
    EXPECT_GT(Brightness(inCard), 230);
    // Five percent of the width, used for both x and y: 27 in the 540 window, 64 in the 1280 one,
    // 18 in the 360 one. The game's own brightness there is not fixed, so the check is relative to
    // the earlier picture.
    const int corner = int(shape.width * 0.05f);
    EXPECT_LT(Brightness(image.At(corner, corner)), Brightness(before.At(corner, corner)));
    // Four pixels under the pill's top edge, to hit its background and not the text in its middle.
    const eng::Pixel inPill = image.At(int(pill.x + pill.w / 2), int(pill.y + 4));
    EXPECT_LT(Brightness(inPill), 80);

    // The two-button question and the one-button message, for the eye.
    NativePopup::ShowQuestion("Leave the level?", "Your moves in this level will be lost.", "Leave", "Stay");
    // This dialog took the place of the previous one without a dismissal, so the wait makes sure
    // the picture shows it at rest.
    Settle();
    EXPECT_TRUE(eng::Capture::RenderScreen().SavePng(CaptureDir() / ("question_" + name + ".png")));
    NativePopup::ShowMessage("No connection", "Check your internet connection and try again.", "OK");
    Settle();
    EXPECT_TRUE(eng::Capture::RenderScreen().SavePng(CaptureDir() / ("message_" + name + ".png")));
  }
}

}  // namespace
