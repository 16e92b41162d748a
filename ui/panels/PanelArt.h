#pragma once
// The screens' building blocks in one look: pictures of the UI set (drawn at build time under
// UI/, see tools/artgen), tinted button faces with icons and labels, texts that show keys of the
// translation table, trays and holders, and the panels' show and hide animations.
//
// Every size is in canvas units of the 1080 x 1920 reference screen. A missing picture is
// logged once and its element drawn as a plain rectangle of its tint, so a screen never fails
// to build.
#include <functional>
#include <string>

#include "engine/core/Engine.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/present/Picture.h"

namespace eng {
class UIImage;
class UIText;
}  // namespace eng
namespace nLocalization {
class LocalizedLabel;
}

namespace nUI::nPanelArt {

// The colours of the screens.
inline constexpr eng::Color kGreen{0.33f, 0.80f, 0.36f, 1};
inline constexpr eng::Color kBlue{0.27f, 0.56f, 0.96f, 1};
inline constexpr eng::Color kOrange{1.00f, 0.62f, 0.18f, 1};
inline constexpr eng::Color kPurple{0.60f, 0.38f, 0.95f, 1};
inline constexpr eng::Color kCard{0.97f, 0.95f, 1.00f, 1};
inline constexpr eng::Color kInk{0.20f, 0.15f, 0.36f, 1};     // text on a light card
inline constexpr eng::Color kGold{1.00f, 0.84f, 0.30f, 1};
inline constexpr eng::Color kShadowInk{0.05f, 0.02f, 0.15f, 0.55f};
inline constexpr eng::Color kBoardShade{0.04f, 0.02f, 0.12f, 0.45f};  // over the board, under a screen

// Where an element sits in its parent: both anchors at `anchor` (fractions of the parent),
// its `pivot` at anchor + `position`, `size` canvas units.
struct Place {
  eng::Vec2 anchor{0.5f, 0.5f};
  eng::Vec2 pivot{0.5f, 0.5f};
  eng::Vec2 position{0, 0};
  eng::Vec2 size{100, 100};
};
inline Place Centre(eng::Vec2 position, eng::Vec2 size) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, position, size}; }

// A picture of the UI set by name ("icon_home"), with its nine-slice border; nullptr (logged
// once) when it is missing.
eng::PicturePtr Picture(const std::string& name);

// An empty element (a holder another piece of the game fills, or a group).
eng::Object& AddHolder(eng::Object& parent, const char* name, const Place& place);
// An element stretched over its parent.
eng::Object& AddStretched(eng::Object& parent, const char* name);
// A picture of the set drawn over the element (Simple, aspect kept).
eng::UIImage& AddImage(eng::Object& parent, const char* name, const std::string& picture, const Place& place,
                       eng::Color tint = eng::Color::White());
// A nine-sliced picture; `pixelScale` scales its border (canvas units per picture pixel).
eng::UIImage& AddSliced(eng::Object& parent, const char* name, const std::string& picture, const Place& place,
                        eng::Color tint = eng::Color::White(), float pixelScale = 1);
// Keeps a one-line text inside its rectangle's width: when a translation is longer than its
// place, the font shrinks just enough (never past the size it was built with).
class FitText : public eng::Component {
 public:
  float fullSize = 40;  // the font size the text was built with

  void LateUpdate() override;

 private:
  std::string fittedText_;
  float fittedWidth_ = -1;
};

// A bold one-line text with a soft shadow showing the translation of `key` (empty: set later),
// shrunk to its width when a translation is long (FitText).
nLocalization::LocalizedLabel& AddLabel(eng::Object& parent, const char* name, const Place& place, float fontSize,
                                        std::string key = {}, eng::Color color = eng::Color::White());

// A raised button of the set: a tinted face, an optional icon and an optional label. It gives
// under the finger and calls `onClick` when tapped. Its object is named `name`, so the tap
// path (tests, autoplay) finds it by name below the panel.
struct ButtonLook {
  eng::Color tint = kGreen;
  std::string icon;      // a picture of the set, empty for none
  std::string labelKey;  // a key of the translation table, empty for none
  float fontSize = 72;
};
inline ButtonLook Look(eng::Color tint, std::string icon, std::string labelKey = {}, float fontSize = 72) {
  ButtonLook look;
  look.tint = tint;
  look.icon = std::move(icon);
  look.labelKey = std::move(labelKey);
  look.fontSize = fontSize;
  return look;
}
eng::Object& AddButton(eng::Object& parent, const char* name, const Place& place, const ButtonLook& look,
                       std::function<void()> onClick);
// The label of a button made by AddButton, or null.
nLocalization::LocalizedLabel* ButtonLabel(eng::Object& button);

// The show and hide animations of a panel, on the panel's object: its panelGroup fades in while
// `content` (a path below the panel, e.g. "PanelGroup/Content") settles from a little smaller
// with a soft overshoot; hiding fades out and shrinks a little. The panel base plays them by
// their ids.
void AddShowHideTweens(eng::Object& panel, const std::string& content);
// A pop of one element when the panel shows: from 0 to full size after `delay` seconds.
void AddPopInTween(eng::Object& panel, const std::string& target, float delay, float duration = 0.35f);

}  // namespace nUI::nPanelArt
