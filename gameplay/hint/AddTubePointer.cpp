#include "gameplay/hint/AddTubePointer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/TransformTweens.h"
#include "engine/present/PictureMaker.h"
#include "engine/present/SpriteRenderer.h"

namespace nGameplay::nHint {

namespace {

using eng::Color;
using eng::Vec2;

constexpr float kPixelsPerUnit = 80;
constexpr int kArrowWidth = 120;
constexpr int kArrowHeight = 160;
constexpr float kOutline = 4;     // pixels of dark rim around the arrow
constexpr float kTipY = 145;      // the tip with its rim, pixels from the top
constexpr float kBobSeconds = 0.45f;

float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Signed distance to a closed polygon, in pixels, negative inside.
float PolygonDistance(Vec2 p, const std::array<Vec2, 3>& v) {
  float nearest = Dot(p - v[0], p - v[0]);
  float sign = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const Vec2 edge = v[j] - v[i], w = p - v[i];
    const Vec2 off = w - edge * std::clamp(Dot(w, edge) / Dot(edge, edge), 0.0f, 1.0f);
    nearest = std::min(nearest, Dot(off, off));
    const bool above = p.y >= v[i].y, below = p.y < v[j].y, left = edge.x * w.y > edge.y * w.x;
    if ((above && below && left) || (!above && !below && !left)) sign = -sign;
  }
  return sign * std::sqrt(nearest);
}

// Union of two distances with a fillet of about `k` pixels where they meet.
float SmoothUnion(float a, float b, float k) {
  const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return b + (a - b) * h - k * h * (1 - h);
}

// The arrow's outline: a rounded shaft flowing into a rounded head pointing down.
float ArrowDistance(Vec2 p) {
  const float shaft = eng::RoundedRectDistance(p, {44, 10, 32, 70}, 12);
  const float head = PolygonDistance(p, {Vec2{17, 74}, Vec2{103, 74}, Vec2{60, 134}}) - 7;
  return SmoothUnion(shaft, head, 6);
}

// Bright at the top, warming to gold at the tip, like the lit balls; a little deeper at the rim.
Color ArrowBody(Vec2 p) {
  const float down = std::clamp((p.y - 10) / (kTipY - 10), 0.0f, 1.0f);
  Color c = eng::Lerp(Color{1, 0.97f, 0.88f, 1}, Color{1.0f, 0.78f, 0.28f, 1}, Smooth(0.1f, 1.0f, down));
  const float rim = Smooth(-7, 0, ArrowDistance(p));
  return eng::Lerp(c, Color{0.93f, 0.58f, 0.18f, 1}, 0.45f * rim);
}

eng::SpriteRenderer& AddPicture(eng::Object& parent, const char* name, eng::PicturePtr picture, int drawOrder) {
  auto& object = parent.GetWorld().CreateObject(name, &parent);
  auto& sprite = object.AddComponent<eng::SpriteRenderer>(std::move(picture));
  sprite.SetDrawOrder(drawOrder);
  return sprite;
}

}  // namespace

eng::PicturePtr AddTubePointer::ArrowPicture() {
  eng::PixelCanvas canvas(kArrowWidth, kArrowHeight);
  // A soft shadow below, so the arrow stands off any background.
  const Vec2 drop{0, 6};
  canvas.PaintShape([=](Vec2 p) { return ArrowDistance(p - drop) - 6; },
                    [=](Vec2 p) { return Color{0.05f, 0.02f, 0.12f, 0.30f * (1 - Smooth(-6, 6, ArrowDistance(p - drop)))}; });
  canvas.PaintShape([](Vec2 p) { return ArrowDistance(p) - kOutline; },
                    [](Vec2) { return Color{0.16f, 0.10f, 0.36f, 1}; });
  canvas.PaintShape(ArrowDistance, ArrowBody);
  // Gloss down the left of the shaft, fading out towards the head, and a glint on the head.
  const eng::ScreenRect streak{50, 18, 7, 50};
  canvas.PaintShape([=](Vec2 p) { return eng::RoundedRectDistance(p, streak, 3.5f); },
                    [=](Vec2 p) { return Color{1, 1, 1, 0.8f * (1 - Smooth(0.5f, 1.0f, (p.y - streak.y) / streak.h))}; });
  canvas.FillCircle({44, 86}, 4, Color{1, 1, 1, 0.55f});
  const Vec2 pivot{0.5f, (kArrowHeight - kTipY) / kArrowHeight};
  return canvas.ToPicture(kPixelsPerUnit, pivot, {}, "hint arrow");
}

eng::Object& AddTubePointer::Make(eng::Object& parent) {
  auto& world = parent.GetWorld();
  auto& pointer = world.CreateObject("HintAddTube", &parent);

  // The finger-tip ring of the tutorials, breathing on the point shown.
  auto& ring = AddPicture(pointer, "Ring", eng::PictureMaker::Ring(104, 12, Color::White(), kPixelsPerUnit),
                          kRingDrawOrder);
  AddPicture(ring.GetObject(), "Dot", eng::PictureMaker::SoftDot(78, Color{1, 1, 1, 0.75f}, kPixelsPerUnit),
             kRingDrawOrder + 1);
  eng::DOScale(ring.GetTransform(), eng::Vec3{1.15f, 1.15f, 1}, kBobSeconds)
      .SetEase(eng::Ease::InOutSine)
      .SetLoops(eng::kInfiniteLoops, eng::LoopType::Yoyo);

  // The arrow bobs down until its tip touches the ring.
  auto& arrow = AddPicture(pointer, "Arrow", ArrowPicture(), kArrowDrawOrder);
  arrow.GetTransform().SetLocalPosition({0, 1.25f, 0});
  eng::DOLocalMove(arrow.GetTransform(), eng::Vec3{0, 0.78f, 0}, kBobSeconds)
      .SetEase(eng::Ease::InOutSine)
      .SetLoops(eng::kInfiniteLoops, eng::LoopType::Yoyo);

  pointer.SetActive(false);
  return pointer;
}

}  // namespace nGameplay::nHint
