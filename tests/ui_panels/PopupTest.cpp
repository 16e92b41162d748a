// Pop-ups: one live instance per class, the message box's OK and close, their show and hide
// animations, and the offer's answers.
#include "PanelsFixture.h"
#include "ui/panels/PopupLayout.h"
#include "ui/panels/UiPopUpMessageBox.h"

namespace panels_test {
namespace {

using nUI::nMessageBox::UiPopUpMessageBox;

// Each test builds its boxes with BuildMessageBox and runs frames by hand, because showing, hiding
// and destroying all finish in later frames, not within the call. SShow keeps the action, OK runs
// it and starts the hide, and closing hides the box without running it.
class PopupTest : public PanelsFixture {};

TEST_F(PopupTest, ASecondPopUpOfOneClassDestroysItselfAndCallersReachTheFirst) {
  UiPopUpMessageBox& first = nUI::nMessageBox::BuildMessageBox();
  UiPopUpMessageBox& second = nUI::nMessageBox::BuildMessageBox();
  // Building the second box must not take over the static pointer. The duplicate marks itself
  // within the build, but its object leaves the world only in the frames run below.
  EXPECT_EQ(UiPopUpMessageBox::gInstance, &first);
  EXPECT_TRUE(second.IsDuplicate());
  eng::FrameRunner::Run(2);
  EXPECT_EQ(eng::GetWorld().FindObjectsOfType<UiPopUpMessageBox>(true).size(), 1u);
  EXPECT_EQ(UiPopUpMessageBox::gInstance, &first);
  // Destroying the live instance has to clear gInstance, or callers would go on using a dead box.
  eng::GetWorld().Destroy(first.GetObject());
  eng::FrameRunner::Run(1);
  EXPECT_EQ(UiPopUpMessageBox::gInstance, nullptr);
}

TEST_F(PopupTest, TheMessageBoxRunsItsActionOnceOnOkAndNeverOnClose) {
  UiPopUpMessageBox& box = nUI::nMessageBox::BuildMessageBox();
  EXPECT_FALSE(box.panelGroup->ActiveSelf()) << "pop-ups start hidden";
  int oks = 0;
  box.SShow("SpecialLevel.Quit", [&] { ++oks; });
  EXPECT_EQ(box.txtMessage->LocalizationKey, "SpecialLevel.Quit");
  eng::FrameRunner::RunSeconds(0.5f);
  Tap(*box.btnOk);
  Tap(*box.btnOk);  // the box is leaving: the second tap reaches nothing
  EXPECT_EQ(oks, 1);
  eng::FrameRunner::RunSeconds(0.5f);
  EXPECT_FALSE(box.panelGroup->ActiveSelf());
  box.ClickOk();  // nothing kept any more
  EXPECT_EQ(oks, 1);

  box.SShow("SpecialLevel.Quit", [&] { ++oks; });
  eng::FrameRunner::RunSeconds(0.5f);
  Tap(*box.btnClose);
  eng::FrameRunner::RunSeconds(0.5f);
  EXPECT_FALSE(box.IsShow);
  // Calling ClickOk directly bypasses input, so the count can stay at 1 only because the action
  // was dropped, not because a hidden button cannot be tapped.
  box.ClickOk();
  EXPECT_EQ(oks, 1) << "closing forgets the action";
}

TEST_F(PopupTest, ThePopUpCardScalesInOverAFadingBackdropAndLeavesTheOtherWay) {
  UiPopUpMessageBox& box = nUI::nMessageBox::BuildMessageBox();
  eng::Object* window = box.panelGroup->FindChild("Window");
  eng::Object* backdrop = box.panelGroup->FindChild("Backdrop");
  ASSERT_TRUE(window && backdrop);
  auto backdropAlpha = [&] { return backdrop->GetComponent<eng::CanvasGroup>()->Alpha(); };
  bool showDone = false, hideDone = false;
  auto shown = box.onShowDone.Connect([&] { showDone = true; });
  auto hidden = box.onHideDone.Connect([&] { hideDone = true; });
  box.SShow("MessageBox.Title", nullptr);
  // Three frames are early in the animation, so scale and alpha must still be short of 1.
  eng::FrameRunner::Run(3);
  EXPECT_LT(window->GetTransform().LocalScale().x, 0.95f);
  EXPECT_LT(backdropAlpha(), 0.9f);
  EXPECT_FALSE(showDone);
  // Waiting by the layout's own duration plus 0.1 s keeps the test valid if that duration changes.
  eng::FrameRunner::RunSeconds(nUI::nPopupLayout::kShowSeconds + 0.1f);
  EXPECT_TRUE(showDone);
  EXPECT_NEAR(window->GetTransform().LocalScale().x, 1, 1e-3);
  EXPECT_NEAR(backdropAlpha(), 1, 1e-3);
  box.ClickX();
  eng::FrameRunner::Run(3);
  // The group has to stay active until the hide tween ends, or the leaving animation would not be
  // seen.
  EXPECT_TRUE(box.panelGroup->ActiveSelf()) << "still leaving";
  EXPECT_FALSE(hideDone);
  eng::FrameRunner::RunSeconds(nUI::nPopupLayout::kHideSeconds + 0.1f);
  EXPECT_TRUE(hideDone);
  EXPECT_FALSE(box.panelGroup->ActiveSelf());
}

}  // namespace
}  // namespace panels_test
