#include "ui/rating/StarRateItem.h"

#include "engine/present/ui/UIButtonBase.h"
#include "ui/toolkit/UIButton.h"

namespace nUI::nRating {

void StarRateItem::Awake() {
  listener_ = lib::tarn::UI::Button::RequireButton(GetObject()).onClick.Add([this] { Click(); });
}

void StarRateItem::OnDestroy() {
  if (auto* button = GetObject().GetComponent<eng::UIButtonBase>()) button->onClick.Remove(listener_);
}

std::vector<StarRateItem*> CollectStars(eng::Object& row, std::function<void(int)> onSelect) {
  std::vector<StarRateItem*> stars = row.GetComponentsInChildren<StarRateItem>(/*includeInactive=*/true);
  for (size_t i = 0; i < stars.size(); ++i) {
    stars[i]->starCount = int(i) + 1;
    stars[i]->onSelect = onSelect;
  }
  return stars;
}

void LightStars(const std::vector<StarRateItem*>& stars, int count) {
  for (StarRateItem* star : stars) star->SetLight(star->starCount <= count);
}

}  // namespace nUI::nRating
