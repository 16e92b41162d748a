/*
 * Numbers a row's stars in child order so that LightStars can compare each star's own number with
 * the chosen count.
 */
#include "ui/rating/StarRateItem.h"

namespace nUI::nRating {

std::vector<StarRateItem*> CollectStars(eng::Object& row, std::function<void(int)> onSelect) {
  std::vector<StarRateItem*> stars = row.GetComponentsInChildren<StarRateItem>(/*includeInactive=*/true);
  for (size_t i = 0; i < stars.size(); ++i) {
    stars[i]->starCount = int(i) + 1;
    stars[i]->onSelect = onSelect;
  }
  return stars;
}

void LightStars(const std::vector<StarRateItem*>& stars, int count) {
  // Count 3 lights stars 1 to 3; 0 darkens the row.
  for (StarRateItem* star : stars) star->SetLight(star->starCount <= count);
}

}  // namespace nUI::nRating
