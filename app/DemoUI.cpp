/*
 * Builds the canvas with its title, hint and play button, sized in canvas units. AddLabel supplies
 * the text for all three, and the button's picture is made in pixels through the canvas scale.
 * After the build the button works through its events: PressScale answers press and release, and a
 * click rewrites the label.
 */
#include "DemoUI.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/TransformTweens.h"
#include "engine/present/PictureMaker.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/UIButtonBase.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIText.h"

namespace demo {

using namespace eng;

namespace {

// The label fills its parent's rectangle, so callers place the parent and use the returned
// reference only for styling.
UIText& AddLabel(Object& parent, const std::string& name, const std::string& text, float fontSize) {
  Object& o = GetWorld().CreateObject(name, &parent);
  RequireRect(o).Stretch();
  auto& label = o.AddComponent<UIText>(text);
  label.SetFontSize(fontSize);
  return label;
}

// A button that shrinks a little while held.
class PressScale : public Component {
 public:
  void Start() override {
    // Needs a UIButtonBase on the same object; BuildDemoUI adds it just before this component.
    auto& button = *GetObject().GetComponent<UIButtonBase>();
    button.onPress.Add([this] { DOScale(GetTransform(), 0.92f, 0.08f); });
    button.onRelease.Add([this] { DOScale(GetTransform(), 1.0f, 0.08f); });
  }
};

}  // namespace

void BuildDemoUI(World& world) {
  Object& root = world.CreateObject("Canvas");
  Canvas& canvas = root.AddComponent<Canvas>();

  Object& title = world.CreateObject("Title", &root);
  RequireRect(title).Place({0.5f, 1}, {0.5f, 1}, {0, -90}, {1000, 130});
  UIText& heading = AddLabel(title, "Text", "Level 12 · 关卡 · 레벨", 76);
  heading.SetWeight(FontWeight::Bold);
  heading.SetOutline(4, Color::FromBytes(30, 24, 70));

  Object& hint = world.CreateObject("Hint", &root);
  RequireRect(hint).Place({0.5f, 1}, {0.5f, 1}, {0, -230}, {900, 150});
  UIText& hintText = AddLabel(hint, "Text", "Tap a ball to make it hop — 点一下球 — 공을 눌러 보세요", 42);
  hintText.SetColor(Color::FromBytes(220, 225, 255));
  hintText.SetShadow({3, -3}, {0, 0, 0, 0.6f});

  // The button's picture is made at its on-screen size, so its round corners stay sharp.
  const float scale = canvas.Scale();
  const Vec2 size{560, 170};
  Object& button = world.CreateObject("Play Button", &root);
  RequireRect(button).Place({0.5f, 0}, {0.5f, 0.5f}, {0, 260}, size);
  auto& face = button.AddComponent<UIImage>(PictureMaker::RoundedRect(
      PictureMaker::PixelsFor(size.x, scale), PictureMaker::PixelsFor(size.y, scale), 40 * scale,
      Color::FromBytes(72, 196, 120), 100, Color::FromBytes(255, 255, 255, 200), 3 * scale));
  face.SetType(ImageType::Sliced);
  // Undoes the scale used for the picture: at a scale of 1.5 the corner radius is made 60 pixels
  // and shown as 40 units.
  face.SetPixelScale(1 / scale);
  auto& clicks = button.AddComponent<UIButtonBase>();
  button.AddComponent<PressScale>();
  UIText& label = AddLabel(button, "Label", "Play · 开始 · 시작", 56);
  label.SetWeight(FontWeight::Bold);
  label.SetShadow({0, -3}, {0, 0.25f, 0.1f, 0.5f});
  // The count lives inside the handler and lasts between clicks, so the first click shows "Played
  // 1 ×". The captured label is the component itself, which must exist for as long as the button
  // can be clicked.
  clicks.onClick.Add([&label, count = 0]() mutable { label.SetText("Played " + std::to_string(++count) + " ×"); });
}

}  // namespace demo
