#pragma once
// The shop's four tabs: tubes, themes, balls, lids. One tab's page rests in the middle; a
// tap on another tab slides the old page out and the new one in, each over 0.2 s: towards a
// higher tab the old page leaves to the left and the new one comes from the right, towards a
// lower tab the other way round. The title names the tab shown.
#include <array>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace nUI::nPanel {
class UiSkin;
}

namespace nUI::nSkin {

class SkinTabManager : public eng::Component {
 public:
  static constexpr int kTabCount = 4;
  static constexpr float kSlideSeconds = 0.2f;
  // The title of each tab (a key of the translation table), by tab index.
  static constexpr const char* kTitleKeys[kTabCount] = {"Skin.Tube", "Skin.Theme", "Skin.Ball", "Skin.Lid"};

  nPanel::UiSkin* uiSkin = nullptr;               // the shop on the same object, taken when created
  std::array<eng::Object*, kTabCount> contents{};       // the pages, by tab index
  std::array<eng::Object*, kTabCount> activeButtons{};  // each tab button's highlight
  int currentTabIndex = 0;
  eng::Vec3 centerPosition{0, 0, 0};
  eng::Vec3 leftPosition{-2000, 0, 0};
  eng::Vec3 rightPosition{2000, 0, 0};

  // A tab button's tap.
  void ClickButton(int index);
  // Shows tab `newIndex`: at once when forced (the shop opening), else by the slide.
  void SetTabIndex(int newIndex, bool isForce);
  // Some page is still sliding.
  bool IsSliding() const;

  void Awake() override;

 private:
  void Highlight(int index);
  void SetTitle(int index);
  void Slide(int index, eng::Vec3 from, eng::Vec3 to, bool hideOnArrival);
  void StopSlides();
};

}  // namespace nUI::nSkin
