/*
 * Switches the shop's pages, with SetTabIndex as the one way in for both taps and opening. It
 * lights the tab button, stops running slides, places or slides the pages, then sets the title and
 * the current index. Slides are tweens keyed by each page's rect, which is how StopSlides and
 * IsSliding find them. Missing pages, buttons or title are skipped.
 */
#include "ui/skin/SkinTabManager.h"

#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/present/ui/UIRect.h"
#include "services/localization/LocalizedLabel.h"
#include "ui/skin/UiSkin.h"

namespace nUI::nSkin {
namespace {

eng::UIRect* RectOf(eng::Object* object) { return object ? object->GetComponent<eng::UIRect>() : nullptr; }

void PlaceAt(eng::Object* object, eng::Vec3 position) {
  if (auto* rect = RectOf(object)) rect->SetAnchoredPosition({position.x, position.y});
}

}  // namespace

void SkinTabManager::Awake() { uiSkin = GetObject().GetComponent<nPanel::UiSkin>(); }

void SkinTabManager::ClickButton(int index) { SetTabIndex(index, false); }

void SkinTabManager::SetTabIndex(int newIndex, bool isForce) {
  if (newIndex < 0 || newIndex >= kTabCount) {
    eng::Log::Warning("The shop has no tab " + std::to_string(newIndex));
    return;
  }
  Highlight(newIndex);
  if (isForce) {
    // Running slides must stop first, or they would go on moving the pages placed below.
    StopSlides();
    for (int i = 0; i < kTabCount; ++i) {
      if (!contents[i]) continue;
      PlaceAt(contents[i], centerPosition);
      contents[i]->SetActive(i == newIndex);
    }
    SetTitle(newIndex);
    currentTabIndex = newIndex;
    return;
  }
  // Reached also by a tap on the tab still sliding in, whose slide then simply goes on.
  if (newIndex == currentTabIndex) return;
  const int oldIndex = currentTabIndex;
  // Going 0 to 1 and quickly back to 0, page 0's outgoing slide would otherwise still hide it on
  // arrival.
  StopSlides();
  // A page left over from an earlier slide that was cut short goes at once.
  for (int i = 0; i < kTabCount; ++i)
    if (contents[i] && i != oldIndex && i != newIndex) contents[i]->SetActive(false);
  const bool forward = newIndex > oldIndex;
  // The old page leaves from where it stands, which may be off centre if its own slide was just
  // cut short.
  const eng::Vec2 oldAt = RectOf(contents[oldIndex]) ? RectOf(contents[oldIndex])->AnchoredPosition() : eng::Vec2{};
  // From tab 1 to 3, page 1 goes to x = -2000 and page 3 comes from 2000; back again, both signs
  // swap.
  Slide(oldIndex, {oldAt.x, oldAt.y, 0}, forward ? leftPosition : rightPosition, /*hideOnArrival=*/true);
  Slide(newIndex, forward ? rightPosition : leftPosition, centerPosition, /*hideOnArrival=*/false);
  SetTitle(newIndex);
  currentTabIndex = newIndex;
}

bool SkinTabManager::IsSliding() const {
  for (eng::Object* content : contents)
    if (auto* rect = RectOf(content); rect && eng::TweenSystem::Instance().CountTarget(rect) > 0) return true;
  return false;
}

void SkinTabManager::Highlight(int index) {
  for (int i = 0; i < kTabCount; ++i)
    if (activeButtons[i]) activeButtons[i]->SetActive(i == index);
}

void SkinTabManager::SetTitle(int index) {
  if (uiSkin && uiSkin->txtTitle) uiSkin->txtTitle->SetKey(kTitleKeys[index]);
}

// The page is made active before it moves, and only the outgoing one is switched off on arrival.
void SkinTabManager::Slide(int index, eng::Vec3 from, eng::Vec3 to, bool hideOnArrival) {
  eng::Object* content = contents[index];
  eng::UIRect* rect = RectOf(content);
  if (!rect) return;
  content->SetActive(true);
  PlaceAt(content, from);
  // The tween outlives this call, so it checks that the rect still exists at each step.
  eng::Ref<eng::UIRect> target(rect);
  eng::TweenSystem::Instance()
      .FromTo([target](eng::Vec3 at) {
                if (auto* r = target.Get()) r->SetAnchoredPosition({at.x, at.y});
              },
              from, to, kSlideSeconds)
      .SetEase(eng::Ease::OutQuad)
      .SetTarget(rect)
      .OnComplete([target, hideOnArrival] {
        if (auto* r = target.Get(); r && hideOnArrival) r->GetObject().SetActive(false);
      });
}

void SkinTabManager::StopSlides() {
  for (eng::Object* content : contents)
    if (auto* rect = RectOf(content)) eng::TweenSystem::Instance().KillTarget(rect);
}

}  // namespace nUI::nSkin
