/*
 * Turns UTF-8 text into measured lines and an RGBA image, using SDL_ttf for glyphs. Text is
 * decoded to code points, Shaper assigns a font to each of them, and BreakAll splits the text into
 * lines that refer to it by index. Render then stamps each line's runs into coverage masks and
 * Composite colours and stacks these as shadow, outline and fill. Measure shares the decoding,
 * breaking and line metrics with Render, so both agree on where lines end, but it leaves out
 * padding and the image size limit.
 */
#include "engine/present/ui/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {

// ---------------------------------------------------------------------------------------------
// UTF-8

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  // Each pass of the loop consumes at least one byte and adds one code point, so the byte count is
  // an upper bound.
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char lead = s[i];
    int extra = 0;
    char32_t cp = 0;
    // The least value that needs this sequence length; anything lower is an overlong form and is
    // rejected below.
    char32_t smallest = 0;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, cp = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, cp = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, cp = lead & 0x07, smallest = 0x10000;
    } else {
      // A continuation byte without a lead, or a byte that cannot start a sequence, becomes one
      // replacement character.
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Checked before the loop so that it never reads past the end. For E2 82 AC the value grows
    // from 2 to 0x82 to 0x20AC, the euro sign.
    bool valid = i + size_t(extra) < n;  // the continuation bytes are all there
    for (int k = 1; valid && k <= extra; ++k) {
      const unsigned char next = s[i + k];
      if ((next & 0xC0) != 0x80) valid = false;
      else cp = (cp << 6) | (next & 0x3F);
    }
    // Well-formed bits can still spell a forbidden value: C0 80 decodes to 0, below the 0x80 its
    // length requires. Surrogates and values past the Unicode range fail too.
    if (valid && (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) valid = false;
    if (!valid) {
      out.push_back(0xFFFD);
      // Only the lead byte is skipped, so a valid character right after a broken sequence is not
      // lost. A text ending in E2 82 gives two replacement characters.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += size_t(extra) + 1;
  }
  return out;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    // Replaced before the length is chosen, so the output is valid UTF-8 even for input that did
    // not come from DecodeUtf8.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
      out.push_back(char(c));
    } else if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (c >> 18)));
      out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Line-break classes

bool IsCjkBreakable(char32_t c) {
  return (c >= 0x2E80 && c <= 0x2FFF) ||   // radicals
         (c >= 0x3000 && c <= 0x312F) ||   // CJK punctuation, kana, bopomofo
         (c >= 0x31F0 && c <= 0x31FF) ||   // katakana extension
         (c >= 0x3400 && c <= 0x4DBF) ||   // ideographs extension A
         (c >= 0x4E00 && c <= 0x9FFF) ||   // unified ideographs
         (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
         (c >= 0xFF00 && c <= 0xFFEF) ||   // full-width forms
         (c >= 0x20000 && c <= 0x2FFFF);   // ideographs of the supplementary plane
}

namespace {

// The no-break space U+00A0 is not listed, so it neither allows a break nor gets trimmed from a
// line's end.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Closing marks and small kana never start a line; opening marks never end one.
bool NoBreakBefore(char32_t c) {
  static constexpr std::u32string_view kMarks =
      U")]},.:;?!%\u00BB\u2019\u201D\u2026\u3001\u3002\u3005\u3009\u300B\u300D\u300F\u3011\u3015\u3017\u3019"
      U"\u301F\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u3095\u3096\u309D\u309E\u30A1"
      U"\u30A3\u30A5\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6\u30FB\u30FC\uFF01\uFF09\uFF0C"
      U"\uFF0E\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF60";
  return kMarks.find(c) != std::u32string_view::npos;
}

bool NoBreakAfter(char32_t c) {
  static constexpr std::u32string_view kMarks =
      U"([{\u00AB\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301D\uFF08\uFF3B\uFF5B\uFF5F";
  return kMarks.find(c) != std::u32string_view::npos;
}

// May a line end between text[i] and text[i + 1]?
bool CanBreakAfter(std::u32string_view text, size_t i) {
  // Reads one character ahead, so the caller must make sure that i + 1 is inside the text.
  const char32_t c = text[i], next = text[i + 1];
  if (IsSpace(c)) return !IsSpace(next);  // after the last of a run of spaces
  if (IsSpace(next)) return false;         // the spaces stay with the word before them
  // Tested before the hyphen and CJK rules, which would otherwise allow a break between an
  // ideograph and the full stop after it.
  if (NoBreakBefore(next) || NoBreakAfter(c)) return false;
  if (c == '-') return true;
  return IsCjkBreakable(c) || IsCjkBreakable(next);
}

// The fonts of one text and the font each character is drawn with.
class Shaper {
 public:
  Shaper(std::u32string_view text, const TextStyle& style)
      : text_(text), chain_(UIFonts::Chain(style.weight, style.pixelSize)) {
    // One index per character, so FontOf and the runs can use text positions directly. The text is
    // held only as a view and must outlive the Shaper.
    fontOf_.reserve(text.size());
    for (char32_t c : text) fontOf_.push_back(chain_.empty() ? 0 : UIFonts::FontIndexFor(chain_, c));
  }

  bool HasFonts() const { return !chain_.empty(); }
  const std::vector<TTF_Font*>& Chain() const { return chain_; }
  size_t FontOf(size_t i) const { return fontOf_[i]; }

  // Calls fn(begin, end, fontIndex) for each stretch of one font in [begin, end).
  template <class Fn>
  void ForEachRun(size_t begin, size_t end, Fn&& fn) const {
    size_t runStart = begin;
    // Runs up to and including `end` to close the last run; testing i == end first keeps fontOf_
    // from being read there. An empty range makes no calls.
    for (size_t i = begin + 1; i <= end; ++i) {
      if (i == end || fontOf_[i] != fontOf_[runStart]) {
        fn(runStart, i, fontOf_[runStart]);
        runStart = i;
      }
    }
  }

  int RunWidth(size_t begin, size_t end, size_t font) const {
    int w = 0, h = 0;
    // The run is measured as one string, not as a sum of single characters, so kerning inside it
    // counts. A failed measurement counts as zero width.
    const std::string utf8 = EncodeUtf8(text_.substr(begin, end - begin));
    if (TTF_SizeUTF8(chain_[font], utf8.c_str(), &w, &h) != 0) return 0;
    return w;
  }

  int Width(size_t begin, size_t end) const {
    if (!HasFonts() || end <= begin) return 0;
    int total = 0;
    ForEachRun(begin, end, [&](size_t b, size_t e, size_t f) { total += RunWidth(b, e, f); });
    return total;
  }

  // Ascent and descent (both positive) over the fonts the text uses.
  std::pair<int, int> VerticalMetrics() const {
    int ascent = 0, descent = 0;
    std::vector<bool> used(chain_.size(), false);
    // Only fonts that draw some character count, so a tall fallback font that is not needed does
    // not spread the lines. Empty text falls back on the first font.
    for (size_t f : fontOf_) used[f] = true;
    if (fontOf_.empty() && !chain_.empty()) used[0] = true;
    for (size_t f = 0; f < chain_.size(); ++f) {
      if (!used[f]) continue;
      ascent = std::max(ascent, TTF_FontAscent(chain_[f]));
      // SDL_ttf gives the descent as a negative number below the baseline, hence the sign change.
      descent = std::max(descent, -TTF_FontDescent(chain_[f]));
    }
    return {ascent, descent};
  }

 private:
  std::u32string_view text_;
  std::vector<TTF_Font*> chain_;
  std::vector<size_t> fontOf_;
};

size_t TrimEnd(std::u32string_view text, size_t begin, size_t end) {
  while (end > begin && IsSpace(text[end - 1])) --end;
  return end;
}

size_t SkipSpaces(std::u32string_view text, size_t begin, size_t end) {
  while (begin < end && IsSpace(text[begin])) ++begin;
  return begin;
}

// Greedy breaking of one paragraph (no newlines inside) into lines.
void BreakParagraph(const Shaper& shaper, std::u32string_view text, size_t begin, size_t end, int wrapWidth,
                    std::vector<TextLine>& lines) {
  auto emit = [&](size_t b, size_t e) {
    // Trailing spaces are left out of both the range and the width, so they don't shift centred or
    // right-aligned lines.
    e = TrimEnd(text, b, e);
    lines.push_back({b, e, shaper.Width(b, e)});
  };
  // Zero or a negative width turns wrapping off and keeps the paragraph on one line.
  if (wrapWidth <= 0) {
    emit(begin, end);
    return;
  }
  // The current line starts at lineStart, and everything up to `boundary` is known to fit. With
  // characters 10 wide and a limit of 75, "aaa bbb ccc" fits up to 4 and then 8, is too wide at
  // 11, and so gives "aaa bbb" and "ccc".
  size_t lineStart = begin;
  size_t lastFit = begin;  // the latest break point where the line still fits
  size_t boundary = begin;
  while (boundary < end) {
    // Next break opportunity after `boundary`.
    size_t next = boundary + 1;
    while (next < end && !CanBreakAfter(text, next - 1)) ++next;
    // Measured without trailing spaces, so a word that just fits is not pushed down by the space
    // after it.
    const int width = shaper.Width(lineStart, TrimEnd(text, lineStart, next));
    if (width <= wrapWidth) {
      lastFit = boundary = next;
      continue;
    }
    if (lastFit > lineStart) {
      emit(lineStart, lastFit);
      // All three restart together at the next line's first character; the word that did not fit
      // is measured again from there.
      lineStart = lastFit = boundary = SkipSpaces(text, lastFit, end);
      continue;
    }
    // One word wider than the line: cut it between characters (at least one per line).
    size_t cut = lineStart + 1;
    while (cut < next && shaper.Width(lineStart, cut + 1) <= wrapWidth) ++cut;
    // `cut` is at least one past lineStart, so the loop moves on even if a single character is
    // wider than the limit. A five-letter word with characters 10 wide and a limit of 25 splits
    // into 2, 2 and 1.
    emit(lineStart, cut);
    lineStart = lastFit = boundary = SkipSpaces(text, cut, end);
  }
  // The condition also prevents an extra blank line when the last cut and the skipped spaces have
  // used up the paragraph.
  if (lineStart < end || begin == end) emit(lineStart, end);  // an empty paragraph is a blank line
}

std::vector<TextLine> BreakAll(const Shaper& shaper, std::u32string_view text, int wrapWidth) {
  std::vector<TextLine> lines;
  size_t start = 0;
  // Going one past the last character makes the end of the text act like a newline, so "a\n" gives
  // two lines, the second blank, and an empty text gives one.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n') continue;
    size_t end = i;
    // A carriage return before the break is dropped, so Windows line ends don't reach the fonts.
    if (end > start && text[end - 1] == '\r') --end;
    BreakParagraph(shaper, text, start, end, wrapWidth, lines);
    start = i + 1;
  }
  return lines;
}

// One coverage plane (0..255) of the whole image.
struct Mask {
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;
  Mask(int w, int h) : width(w), height(h), alpha(size_t(w) * size_t(h), 0) {}
  uint8_t At(int x, int y) const {
    // Reading outside gives no coverage, so shifted shadow lookups need no range checks of their
    // own.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return alpha[size_t(y) * size_t(width) + size_t(x)];
  }
};

// Copies a rendered run's coverage into the mask at (x, y), keeping the stronger value where
// neighbouring runs overlap.
void Stamp(Mask& mask, SDL_Surface* rendered, int x, int y) {
  SDL_Surface* argb = rendered;
  // In this format alpha is the top byte of each 32-bit pixel, which the shift below relies on.
  if (rendered->format->format != SDL_PIXELFORMAT_ARGB8888)
    argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return;
  SDL_LockSurface(argb);
  for (int row = 0; row < argb->h; ++row) {
    const int my = y + row;
    if (my < 0 || my >= mask.height) continue;
    // Rows are found through the pitch in bytes, because a surface may pad its rows beyond width
    // times four.
    const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + row * argb->pitch);
    for (int col = 0; col < argb->w; ++col) {
      const int mx = x + col;
      if (mx < 0 || mx >= mask.width) continue;
      uint8_t& dst = mask.alpha[size_t(my) * size_t(mask.width) + size_t(mx)];
      // Taking the maximum avoids doubling the coverage where glyphs of adjacent runs overlap.
      dst = std::max(dst, uint8_t(src[col] >> 24));
    }
  }
  SDL_UnlockSurface(argb);
  // Only the converted copy is freed here; the surface passed in still belongs to StampRun.
  if (argb != rendered) SDL_FreeSurface(argb);
}

void StampRun(Mask& mask, TTF_Font* font, std::u32string_view run, int x, int top) {
  bool blank = true;
  for (char32_t c : run) blank = blank && IsSpace(c);
  // Spaces leave no pixels, so the rendering is skipped; Render still advances the pen by the
  // run's width.
  if (blank) return;
  const std::string utf8 = EncodeUtf8(run);
  // Opaque white makes the surface's alpha the pure glyph coverage; the real colours come in
  // later, in Composite.
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) {
    Log::Warning(std::string("Text run not drawn: ") + TTF_GetError());
    return;
  }
  Stamp(mask, surface, x, top);
  SDL_FreeSurface(surface);
}

struct Layer {
  const Mask* mask;
  Color color;
  int dx = 0, dy = 0;  // where the mask is read from, relative to the pixel
  const Mask* second = nullptr;  // a shadow falls from the union of fill and outline
};

// Adding a half rounds to the nearest step: 0.5 becomes 128.
uint8_t ToByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A plain text (no outline, no shadow): its colour everywhere, the coverage as alpha. Empty
// pixels keep the colour too, so filtering a scaled text blends its edge towards it.
std::vector<uint8_t> Colourise(const Mask& mask, Color color) {
  std::vector<uint8_t> rgba(mask.alpha.size() * 4);
  const uint8_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b);
  const unsigned a = ToByte(color.a);
  for (size_t i = 0; i < mask.alpha.size(); ++i) {
    uint8_t* px = &rgba[i * 4];
    px[0] = r;
    px[1] = g;
    px[2] = b;
    // Adding 127 before dividing rounds to nearest instead of down, and full coverage with full
    // alpha gives exactly 255.
    px[3] = uint8_t((mask.alpha[i] * a + 127) / 255);
  }
  return rgba;
}

// Straight-alpha "over" of the layers, bottom first.
std::vector<uint8_t> Composite(int width, int height, const std::vector<Layer>& layers) {
  // A single unshifted layer needs no blending, so the common plain text skips the per-pixel loop
  // over layers.
  if (layers.size() == 1 && layers[0].dx == 0 && layers[0].dy == 0 && !layers[0].second)
    return Colourise(*layers[0].mask, layers[0].color);
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 0);
  // The bottom layer is the outermost one present: shadow, else outline, else fill.
  const Color& edge = layers.front().color;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float r = 0, g = 0, b = 0, a = 0;  // premultiplied while adding up
      for (const Layer& layer : layers) {
        uint8_t cover = layer.mask->At(x - layer.dx, y - layer.dy);
        if (layer.second) cover = std::max(cover, layer.second->At(x - layer.dx, y - layer.dy));
        if (cover == 0) continue;
        const float la = cover * (1.0f / 255.0f) * layer.color.a;
        // Each layer covers what lies below by its own alpha. Half-covered white fill over an
        // opaque black outline gives about 0.5 grey with alpha still 1.
        r = layer.color.r * la + r * (1 - la);
        g = layer.color.g * la + g * (1 - la);
        b = layer.color.b * la + b * (1 - la);
        a = la + a * (1 - la);
      }
      uint8_t* px = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
      if (a <= 0) {
        // Empty pixels carry the outermost layer's colour (see Colourise).
        px[0] = ToByte(edge.r);
        px[1] = ToByte(edge.g);
        px[2] = ToByte(edge.b);
        continue;
      }
      // Dividing by alpha returns the sum to straight colour; the branch above has already dealt
      // with zero.
      px[0] = ToByte(r / a);
      px[1] = ToByte(g / a);
      px[2] = ToByte(b / a);
      px[3] = ToByte(a);
    }
  }
  return rgba;
}

int AlignOffset(TextAlignH align, int blockWidth, int lineWidth) {
  switch (align) {
    case TextAlignH::Left: return 0;
    // Integer division keeps the pen on whole pixels: a line of 61 in a block of 100 starts at 19.
    case TextAlignH::Center: return (blockWidth - lineWidth) / 2;
    case TextAlignH::Right: return blockWidth - lineWidth;
  }
  return 0;
}

}  // namespace

std::vector<TextLine> TextLayout::BreakLines(std::u32string_view text, const TextStyle& style, int wrapWidth) {
  const Shaper shaper(text, style);
  return BreakAll(shaper, text, wrapWidth);
}

Vec2 TextLayout::Measure(std::string_view utf8, const TextStyle& style, int wrapWidth) {
  const std::u32string text = DecodeUtf8(utf8);
  if (text.empty()) return {0, 0};
  const Shaper shaper(text, style);
  if (!shaper.HasFonts()) return {0, 0};
  const auto lines = BreakAll(shaper, text, wrapWidth);
  const auto [ascent, descent] = shaper.VerticalMetrics();
  // Kept at 1 or more so that lines always advance, even with zero or negative spacing.
  const int lineHeight = std::max(1, int(std::lround((ascent + descent) * style.lineSpacing)));
  int width = 0;
  for (const TextLine& line : lines) width = std::max(width, line.width);
  // The last line adds its full ascent and descent instead of a line step: 30 and 10 with spacing
  // 1.2 give a step of 48, and three lines take 2 * 48 + 40 = 136.
  return {float(width), float(lineHeight * int(lines.size() - 1) + ascent + descent)};
}

TextImage TextLayout::Render(std::string_view utf8, const TextStyle& style, int wrapWidth) {
  TextImage image;
  const std::u32string text = DecodeUtf8(utf8);
  if (text.empty()) return image;
  const Shaper shaper(text, style);
  if (!shaper.HasFonts()) return image;

  image.lines = BreakAll(shaper, text, wrapWidth);
  const auto [ascent, descent] = shaper.VerticalMetrics();
  // Also the divisor in the line count below, so it must not be zero.
  image.lineHeight = std::max(1, int(std::lround((ascent + descent) * style.lineSpacing)));

  const int outline = std::max(style.outlinePixels, 0);
  const int shadowX = int(std::lround(style.shadowOffset.x)), shadowY = int(std::lround(style.shadowOffset.y));
  // The offset is tested after rounding, so one under half a pixel gives no shadow and no padding
  // for it.
  const bool shadow = (shadowX != 0 || shadowY != 0) && style.shadowColor.a > 0;
  // The outline widens every side, the shadow only the sides it falls towards. Outline 2 with
  // shadow (3, -1) pads left 2, top 3, right 5 and bottom 2.
  image.padLeft = outline + (shadow ? std::max(-shadowX, 0) : 0);
  image.padTop = outline + (shadow ? std::max(-shadowY, 0) : 0);
  const int padRight = outline + (shadow ? std::max(shadowX, 0) : 0);
  const int padBottom = outline + (shadow ? std::max(shadowY, 0) : 0);

  int blockWidth = 0;
  for (const TextLine& line : image.lines) blockWidth = std::max(blockWidth, line.width);
  // Cut what the largest image cannot hold: whole lines at the bottom, pixels at the right.
  const int available = kMaxImageSide - image.padTop - padBottom - ascent - descent;
  // The first line's ascent and descent are already taken off, hence the + 1: 100 pixels left at a
  // line height of 40 hold 3 lines. At least one line is kept.
  const size_t fitting = size_t(std::max(available, 0) / image.lineHeight) + 1;
  if (image.lines.size() > fitting || blockWidth + image.padLeft + padRight > kMaxImageSide) {
    Log::Warning("Text too large to draw whole; cut to " + std::to_string(std::min(fitting, image.lines.size())) +
                 " lines");
    image.lines.resize(std::min(fitting, image.lines.size()));
    blockWidth = std::min(blockWidth, kMaxImageSide - image.padLeft - padRight);
  }
  const int blockHeight = image.lineHeight * int(image.lines.size() - 1) + ascent + descent;
  image.blockWidth = blockWidth;
  image.blockHeight = blockHeight;
  image.width = blockWidth + image.padLeft + padRight;
  image.height = blockHeight + image.padTop + padBottom;
  // The result still carries its lines and line height, but has zero size and no pixels.
  if (blockWidth <= 0 || image.width <= 0 || image.height <= 0) {
    image.width = image.height = 0;
    return image;  // only spaces or empty lines
  }

  Mask fill(image.width, image.height);
  // Without an outline this mask is empty and costs no memory.
  Mask outlined(outline > 0 ? image.width : 0, outline > 0 ? image.height : 0);
  const std::vector<TTF_Font*> outlineChain =
      outline > 0 ? UIFonts::Chain(style.weight, style.pixelSize, outline) : std::vector<TTF_Font*>{};
  // Runs index both chains with the same number, so the outline is drawn only if the chains are
  // equally long.
  const bool drawOutline = outline > 0 && outlineChain.size() == shaper.Chain().size();

  for (size_t k = 0; k < image.lines.size(); ++k) {
    const TextLine& line = image.lines[k];
    const int baseline = image.padTop + int(k) * image.lineHeight + ascent;
    int pen = image.padLeft + AlignOffset(style.alignH, blockWidth, line.width);
    shaper.ForEachRun(line.begin, line.end, [&](size_t b, size_t e, size_t f) {
      const std::u32string_view run = std::u32string_view(text).substr(b, e - b);
      // Each run starts at its own font's ascent above the shared baseline, so mixed fonts line
      // up.
      const int top = baseline - TTF_FontAscent(shaper.Chain()[f]);
      // Outlined glyphs reach `outline` pixels further on each side, so they start that much
      // further up and left to sit centred around the fill.
      if (drawOutline) StampRun(outlined, outlineChain[f], run, pen - outline, top - outline);
      StampRun(fill, shaper.Chain()[f], run, pen, top);
      // The plain font's width moves the pen for both masks, matching the widths used to break and
      // align the line.
      pen += shaper.RunWidth(b, e, f);
    });
  }

  std::vector<Layer> layers;
  // Order matters, as Composite paints from the first layer up. The layers point to the local
  // masks, which live until it has returned.
  if (shadow) layers.push_back({&fill, style.shadowColor, shadowX, shadowY, drawOutline ? &outlined : nullptr});
  if (drawOutline) layers.push_back({&outlined, style.outlineColor});
  layers.push_back({&fill, style.color});
  image.rgba = Composite(image.width, image.height, layers);
  return image;
}

}  // namespace eng
