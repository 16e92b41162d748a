#pragma once
// The fonts UI text is drawn with, opened through SDL_ttf from the asset folder's fonts/.
//
// Each weight has a fallback chain: DejaVu Sans (Latin) first, then one face of Noto Sans CJK
// (Chinese, Japanese kana, Korean Hangul). A character takes the first font of the chain that
// has it; a character no font has is drawn with the first font's missing-glyph box.
// The CJK face is chosen by CjkStyle, one file per language and weight
// (NotoSansCJK{jp,kr,sc}-{Regular,Bold}.otf): it decides the regional shapes of the shared
// ideographs. The shipped files hold only the characters of the game's texts.
#include <filesystem>
#include <string>
#include <vector>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace eng {

enum class FontWeight { Regular, Bold };

// The regional shapes CJK text is drawn with: one per language of the game (Chinese is drawn
// in Simplified Chinese).
enum class CjkStyle { Japanese, Korean, SimplifiedChinese };

struct FontFace {
  std::string file;  // file name under fonts/
  int faceIndex = 0;
};

class UIFonts {
 public:
  // Opened fonts of a weight's chain at a pixel size (em height in pixels), with an outline of
  // `outlinePixels` when above 0. Files that are missing or damaged are logged once and left
  // out; the result is empty when no font of the chain can be opened.
  static std::vector<TTF_Font*> Chain(FontWeight weight, int pixelSize, int outlinePixels = 0);
  // The faces of a weight's chain, in fallback order.
  static std::vector<FontFace> Faces(FontWeight weight);
  // Index in the chain of the font that draws this character (0 when none has it).
  static size_t FontIndexFor(const std::vector<TTF_Font*>& chain, char32_t character);

  static CjkStyle GetCjkStyle();
  // Texts rasterised afterwards use the new face; cached renderings redraw when they next change.
  static void SetCjkStyle(CjkStyle style);

  // The folder the fonts are read from: the asset folder's fonts/ unless replaced (tools, tests).
  static std::filesystem::path FontDir();
  static void SetFontDir(const std::filesystem::path& dir);

  // Closes every open font (they reopen on demand). Called at exit.
  static void CloseAll();
  static size_t OpenCount();
};

}  // namespace eng
