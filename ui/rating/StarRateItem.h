#pragma once
// One star of the rating pages: a tap reports its place in the row (1 to 5) through onSelect;
// SetLight shows or hides its lit face over the dark one.
#include <functional>

#include "engine/core/Engine.h"
#include "ui/toolkit/UIButton.h"

namespace nUI::nRating {

class StarRateItem : public eng::Component {
 public:
  int starCount = 0;                  // 1-based place in its row
  std::function<void(int)> onSelect;  // called with starCount on a tap
  eng::Object* light = nullptr;       // the lit star

  void Awake() override { clicks_.Listen(GetObject(), [this] { Click(); }); }
  void Click() {
    if (onSelect) onSelect(starCount);
  }
  void SetLight(bool on) {
    if (light) light->SetActive(on);
  }

 private:
  lib::tarn::UI::Button::ClickListener clicks_;
};

// Collects the star items below `row` (inactive ones too) in child order and numbers them 1, 2,
// 3, ...; each tap calls `onSelect`.
std::vector<StarRateItem*> CollectStars(eng::Object& row, std::function<void(int)> onSelect);
// Lights the first `count` stars and darkens the rest.
void LightStars(const std::vector<StarRateItem*>& stars, int count);

}  // namespace nUI::nRating
