#pragma once
// UTF-8 text on the UI, in any of the game's scripts (see UIFonts for the font fallback).
//
// The text is drawn into a picture at its real pixel size (font size × the canvas scale) so it
// stays sharp on every window; the picture is kept until the text, its size, colours, style or
// the rectangle's width change. A press-scale of the element's Transform scales that picture
// instead of drawing it again. Sizes (font, outline, shadow) are in canvas units.
//
// Lines wrap at the rectangle's width (spaces, hyphens, and between any two Chinese or Japanese
// characters; see TextLayout) unless wrapping is off or the rectangle has no width. The block
// of lines is aligned inside the rectangle; text that does not fit overflows it (nothing is cut).
// Texts are not raycast targets unless switched on, so labels never swallow taps.
#include <memory>
#include <string>

#include "engine/present/Texture.h"
#include "engine/present/ui/TextLayout.h"
#include "engine/present/ui/UIGraphic.h"

namespace eng {

class UIText : public UIGraphic {
 public:
  UIText() : UIGraphic(false) {}
  explicit UIText(std::string text) : UIGraphic(false), text_(std::move(text)) {}

  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  float FontSize() const { return fontSize_; }
  void SetFontSize(float size) { fontSize_ = size > 0 ? size : fontSize_; }
  FontWeight Weight() const { return weight_; }
  void SetWeight(FontWeight weight) { weight_ = weight; }
  TextAlignH AlignH() const { return alignH_; }
  TextAlignV AlignV() const { return alignV_; }
  void SetAlignment(TextAlignH h, TextAlignV v) { alignH_ = h; alignV_ = v; }
  bool Wrap() const { return wrap_; }
  void SetWrap(bool wrap) { wrap_ = wrap; }
  float LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing) { lineSpacing_ = spacing > 0 ? spacing : lineSpacing_; }

  // Outline: a rim of `width` canvas units around every glyph. 0 switches it off.
  void SetOutline(float width, Color color = Color::Black()) { outlineWidth_ = std::max(width, 0.0f); outlineColor_ = color; }
  float OutlineWidth() const { return outlineWidth_; }
  // Shadow: the text repeated behind itself, moved by `offset` canvas units (y up).
  // A zero offset switches it off.
  void SetShadow(Vec2 offset, Color color = {0, 0, 0, 0.5f}) { shadowOffset_ = offset; shadowColor_ = color; }
  Vec2 ShadowOffset() const { return shadowOffset_; }

  // Size the text needs in canvas units at the current canvas scale: unwrapped, or wrapped at
  // `width` canvas units.
  Vec2 PreferredSize() const;
  Vec2 PreferredSize(float width) const;

  // The last drawn picture (null before the first draw or for an empty text), its line count
  // and how often it was drawn anew (tests, benchmarks).
  const TexturePtr& RenderedTexture() const { return texture_; }
  size_t RenderedLineCount() const { return lineCount_; }
  int RasterCount() const { return rasterCount_; }

  // Draws the picture now for a canvas scale and rectangle width (pixels), if it changed.
  void Rasterise(float canvasScale, float rectWidthPixels);

  void DrawUI(const UIDrawArgs& args) override;

 private:
  struct CacheKey {
    std::string text;
    TextStyle style;
    int wrapWidth = 0;
    int cjkStyle = 0;
    bool operator==(const CacheKey&) const = default;
  };
  TextStyle StyleAt(float canvasScale) const;
  float CurrentCanvasScale() const;

  std::string text_;
  float fontSize_ = 40;
  FontWeight weight_ = FontWeight::Regular;
  TextAlignH alignH_ = TextAlignH::Center;
  TextAlignV alignV_ = TextAlignV::Middle;
  bool wrap_ = true;
  float lineSpacing_ = 1;
  float outlineWidth_ = 0;
  Color outlineColor_ = Color::Black();
  Vec2 shadowOffset_{0, 0};
  Color shadowColor_{0, 0, 0, 0.5f};

  std::unique_ptr<CacheKey> cached_;
  TexturePtr texture_;
  int imageWidth_ = 0, imageHeight_ = 0, padLeft_ = 0, padTop_ = 0;
  int blockWidth_ = 0, blockHeight_ = 0;  // the lines without outline and shadow
  size_t lineCount_ = 0;
  int rasterCount_ = 0;
};

}  // namespace eng
