// Tabs, the typing-dots text and the stretch component.
#include <vector>

#include "ToolkitFixture.h"
#include "engine/core/Time.h"
#include "engine/present/ui/UIText.h"
#include "ui/toolkit/AnimateText.h"
#include "ui/toolkit/UITabManager.h"
#include "ui/toolkit/UiStretch.h"

namespace toolkit_test {
namespace {

using lib::tarn::UI::Tab::TabRecord;
using lib::tarn::UI::Tab::UIButtonTab;
using lib::tarn::UI::Tab::UITabManager;

// Each tab's onClick appends its index to `opened`, so the tests can check the order of openings
// as well as the final state.
class TabTest : public ToolkitFixture {
 protected:
  // Three tabs (ball, tube, theme), each with a button, a highlight and a page.
  void SetUp() override {
    ToolkitFixture::SetUp();
    eng::Object& shop = eng::GetWorld().CreateObject("Shop", &canvas->GetObject());
    shop.SetActive(false);  // built like a scene: wired first, woken after
    manager = &shop.AddComponent<UITabManager>();
    const char* names[] = {"Ball", "Tube", "Theme"};
    for (int i = 0; i < 3; ++i) {
      // Centres lie at x = -300, 0 and 300. With elements 200 wide that leaves gaps of 100, so a
      // tap on one button cannot hit its neighbour.
      eng::Object& button = AddElement(std::string("Btn") + names[i], {-300.0f + 300.0f * i, 700}, &shop);
      eng::Object& highlight = eng::GetWorld().CreateObject("Highlight", &button);
      eng::Object& page = eng::GetWorld().CreateObject(std::string("Page") + names[i], &shop);
      auto& tabButton = button.AddComponent<UIButtonTab>();
      tabButton.activeButton = &highlight;
      TabRecord tab;
      tab.tabId = names[i];
      tab.uiButton = &tabButton;
      tab.tabContents = {&page};
      // `i` is captured by value because the loop variable is gone by the time a tap runs this.
      tab.onClick.Add([this, i] { opened.push_back(i); });
      manager->tabs.push_back(std::move(tab));
      buttons.push_back(&button);
      highlights.push_back(&highlight);
      pages.push_back(&page);
    }
    shop.SetActive(true);
    eng::FrameRunner::Run(1);  // started: the first tab opens
  }

  // Checks all three tabs, so a page left open by mistake fails as surely as one that didn't open.
  // The null check comes first because it ends this helper early if no tab is active.
  void ExpectOpen(int index) {
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(highlights[i]->ActiveSelf(), i == index) << "highlight " << i;
      EXPECT_EQ(pages[i]->ActiveSelf(), i == index) << "page " << i;
    }
    ASSERT_NE(manager->ActiveTab(), nullptr);
    EXPECT_EQ(manager->ActiveTab(), &manager->tabs[size_t(index)]);
  }

  UITabManager* manager = nullptr;
  // Parallel lists: index i is the same tab here, in `manager->tabs` and in `opened`.
  std::vector<eng::Object*> buttons, highlights, pages;
  std::vector<int> opened;
};

TEST_F(TabTest, TheFirstTabOpensWhenStarted) {
  ExpectOpen(0);
  EXPECT_EQ(opened, std::vector<int>{0});
}

TEST_F(TabTest, ATapOpensItsTabAndClosesTheOthers) {
  Tap(*buttons[2]);
  ExpectOpen(2);
  Tap(*buttons[1]);  // another button: not throttled by the first
  ExpectOpen(1);
  // The leading 0 is the tab opened at the start, before any tap.
  EXPECT_EQ(opened, (std::vector<int>{0, 2, 1}));

  Tap(*buttons[1]);  // the same button again at once
  // The refused tap adds no entry and leaves one log line instead.
  EXPECT_EQ(opened, (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(log.Count("Click chậm thôi: BtnTube"), 1u);
  // Long enough for the button to accept taps again. Its tab is already open, yet onClick still
  // runs and adds another 1.
  eng::FrameRunner::RunSeconds(0.25f);
  Tap(*buttons[1]);
  EXPECT_EQ(opened, (std::vector<int>{0, 2, 1, 1}));
}

using AnimateTextTest = ToolkitFixture;

// The distinct texts shown over `seconds`, in order.
std::vector<std::string> TextsOver(const eng::UIText& label, float seconds) {
  // Starts with the text shown before any frame, then adds an entry whenever it changes, so a text
  // that comes back later is listed again. At 60 frames a second, 1.3 s is 78 frames and 0.65 s is
  // 39.
  std::vector<std::string> shown{label.Text()};
  const int frames = int(seconds * 60);
  for (int i = 0; i < frames; ++i) {
    eng::FrameRunner::Run(1);
    if (label.Text() != shown.back()) shown.push_back(label.Text());
  }
  return shown;
}

TEST_F(AnimateTextTest, DotsCycleWithoutEverShowingTheWholeText) {
  eng::Object& object = AddElement("Loading", {0, 0});
  // Kept inactive until the fields are set, so the activation below already sees the prefix and
  // the dots.
  object.SetActive(false);
  auto& label = object.AddComponent<eng::UIText>();
  auto& dots = object.AddComponent<lib::tarn::UI::Text::AnimateText>();
  dots.prefix = "Loading";
  dots.textToAnimate = "...";
  eng::Time::SetTimeScale(0);  // real time drives it

  object.SetActive(true);
  // Six changes within 1.3 s fit a step of about 0.2 s. After two dots the cycle returns to the
  // bare prefix, so "Loading..." never appears.
  EXPECT_EQ(TextsOver(label, 1.3f),
            (std::vector<std::string>{"Loading", "Loading.", "Loading..", "Loading", "Loading.", "Loading..", "Loading"}));

  // Stopped while inactive; starts over from the prefix when active again.
  eng::FrameRunner::RunSeconds(0.2f);
  object.SetActive(false);
  // A marker the component would overwrite if it still ran while inactive.
  label.SetText("hidden");
  eng::FrameRunner::RunSeconds(1.0f);
  EXPECT_EQ(label.Text(), "hidden");
  object.SetActive(true);
  // No frame runs in between: activation itself writes the prefix.
  EXPECT_EQ(label.Text(), "Loading");
}

TEST_F(AnimateTextTest, CountsCharactersNotBytes) {
  eng::Object& object = AddElement("Waiting", {0, 0});
  auto& label = object.AddComponent<eng::UIText>();
  object.SetActive(false);
  auto& dots = object.AddComponent<lib::tarn::UI::Text::AnimateText>();
  // Each bullet takes three bytes in UTF-8, so a cut by bytes would show broken characters, where
  // a cut by characters gives none, one, then two.
  dots.textToAnimate = "•••";
  object.SetActive(true);
  EXPECT_EQ(TextsOver(label, 0.65f), (std::vector<std::string>{"", "•", "••", ""}));
}

TEST_F(AnimateTextTest, UiStretchFillsTheParent) {
  eng::Object& object = AddElement("Backdrop", {120, -80});
  auto* rect = object.GetComponent<eng::UIRect>();
  // Together with the off-centre placement this makes the anchors, pivot and offsets all differ
  // from the expected values, so Stretch() has to set each of them.
  rect->SetPivot({0, 1});
  object.AddComponent<lib::tarn::UI::Anchor::UiStretch>().Stretch();
  EXPECT_EQ(rect->AnchorMin(), (eng::Vec2{0, 0}));
  EXPECT_EQ(rect->AnchorMax(), (eng::Vec2{1, 1}));
  EXPECT_EQ(rect->Pivot(), (eng::Vec2{0.5f, 0.5f}));
  EXPECT_EQ(rect->OffsetMin(), (eng::Vec2{0, 0}));
  // With anchors at the parent's corners, zero offsets mean the edges coincide with the parent's.
  EXPECT_EQ(rect->OffsetMax(), (eng::Vec2{0, 0}));
}

}  // namespace
}  // namespace toolkit_test
