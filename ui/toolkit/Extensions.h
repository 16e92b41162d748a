#pragma once
// Small helpers used across the game's code.
#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Tween.h"

namespace eng {
class Camera;
class SpriteRenderer;
class UIImage;
}  // namespace eng

namespace lib::tarn {

// What an orthographic camera shows, in world units: 2 × half-height (× aspect for the width).
float VisibleWidth(const eng::Camera& camera);
float VisibleHeight(const eng::Camera& camera);
// The horizontal offset from the view's centre of a point given as -1 (left edge) .. 1 (right
// edge): visible width × origin × 0.5.
float GetWidthPositionConvertedFromRange(const eng::Camera& camera, float origin);
// Whether the sprite's world bounds overlap what the camera shows.
bool IsObjectVisible(const eng::Camera& camera, const eng::SpriteRenderer& renderer);
bool IsObjectVisible(const eng::Camera& camera, const eng::Bounds& bounds);

// An HTML colour: "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (the '#' may be left out), or a
// colour name ("red", "orange", ...). Anything else gives transparent black.
eng::Color GetColorFromHex(std::string_view text);

// The child of that name, or at that path of names ("Frame/Title"); null when there is none.
eng::Object* GetChildWithName(const eng::Object& object, std::string_view nameOrPath);

// n in decimal with at least three digits: 7 -> "007", 42 -> "042", 123 -> "123"
// (a negative number keeps its sign in front: -7 -> "-007").
std::string To000Number(int n);

inline eng::Vec2 ToVector2(eng::Vec3 v) { return {v.x, v.y}; }

// `count` elements of the list in a random order, each element at most once (fewer when the list
// is shorter; none for a count below 1).
template <class T>
std::vector<T> GetRandomElements(const std::vector<T>& list, int count) {
  if (count <= 0 || list.empty()) return {};
  std::vector<T> shuffled = list;
  eng::Random::Shuffle(shuffled);
  shuffled.resize(std::min(shuffled.size(), size_t(count)));
  return shuffled;
}

// Tweens the fill amount of a filled image to `end` clamped to 0..1.
eng::Tween DOFillAmount(eng::UIImage& image, float end, float duration);

}  // namespace lib::tarn
