#pragma once
// Turns UTF-8 text into pixels: picks a font per character from the fallback chain, breaks
// lines at the wrap width and draws the result with optional outline and shadow into an RGBA
// image. Pure CPU work (SDL_ttf and memory), so it runs without a display.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/present/ui/UIFonts.h"

namespace eng {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextStyle {
  int pixelSize = 32;          // em height in pixels
  FontWeight weight = FontWeight::Regular;
  Color color = Color::White();
  TextAlignH alignH = TextAlignH::Center;  // of each line inside the block
  float lineSpacing = 1.0f;    // multiple of the natural line height
  int outlinePixels = 0;       // 0: no outline
  Color outlineColor = Color::Black();
  Vec2 shadowOffset{0, 0};     // pixels, y down; (0,0): no shadow
  Color shadowColor{0, 0, 0, 0.5f};
  bool operator==(const TextStyle&) const = default;
};

struct TextLine {
  size_t begin = 0, end = 0;  // code point range shown on the line (trailing spaces excluded)
  int width = 0;              // pixels
};

struct TextImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // straight alpha, rows from the top
  std::vector<TextLine> lines;
  int lineHeight = 0;
  // Pixels the outline and shadow add around the text block (left, top); the block's own
  // origin is at (padLeft, padTop).
  int padLeft = 0, padTop = 0;
  int blockWidth = 0, blockHeight = 0;  // the lines alone
  bool Empty() const { return width == 0 || height == 0; }
};

// UTF-8 to code points; invalid sequences become U+FFFD, one per bad byte.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

// Characters around which a line may break even without a space: Han ideographs, kana and
// full-width forms (Chinese and Japanese break between any two of them). Korean separates its
// words with spaces and breaks there like Latin; a Korean word wider than the line is broken
// between syllables like any over-long word.
bool IsCjkBreakable(char32_t c);

class TextLayout {
 public:
  // Lines of `text` no wider than `wrapWidth` pixels (0 or less: break only at newlines).
  // A word longer than the width is broken between characters.
  static std::vector<TextLine> BreakLines(std::u32string_view text, const TextStyle& style, int wrapWidth);
  // The whole block: lines, sizes, pixels. An empty text or a style with no usable font gives
  // an empty image (the failure is logged by the font library).
  static TextImage Render(std::string_view utf8, const TextStyle& style, int wrapWidth);
  // Pixel size of the block (without outline and shadow padding), without drawing it.
  static Vec2 Measure(std::string_view utf8, const TextStyle& style, int wrapWidth);
  // Largest side of a text image; longer texts are cut at the last line that fits (logged).
  static constexpr int kMaxImageSide = 8192;
};

}  // namespace eng
