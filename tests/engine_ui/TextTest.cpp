/*
 * Checks text from font choice to pixels on the canvas. The lower tests call UIFonts, BreakLines,
 * Measure and Render directly and compare line ranges, sizes and RGBA bytes; the fixture tests put
 * UIText on a canvas, run frames and look at the texture, the raster count and the screenshot. The
 * expected values are mostly relations between two results, such as wider, taller or different, so
 * they do not hang on exact glyph shapes. The font folder and the CJK style are shared by the
 * whole process, so a test that changes one sets it again before it ends.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "UIFixture.h"
#include "engine/core/Log.h"
#include "engine/present/ui/TextLayout.h"
#include "engine/present/ui/UIText.h"
#include "tests/support/TempFolder.h"

namespace eng::test {
namespace {

// Counts the pixels with any alpha above zero, so soft glyph edges count too. The walk starts at
// byte 3, the alpha of the first pixel, and steps over the 4 bytes of a pixel.
size_t InkedPixels(const TextImage& image) {
  size_t n = 0;
  for (size_t i = 3; i < image.rgba.size(); i += 4) n += image.rgba[i] > 0;
  return n;
}

TextStyle Style(int pixels) {
  TextStyle style;
  style.pixelSize = pixels;
  return style;
}

// The end is exclusive and both indices count code points of the UTF-32 text, so a blank line has
// begin == end and gives an empty string.
std::u32string LineText(const std::u32string& text, const TextLine& line) {
  return text.substr(line.begin, line.end - line.begin);
}

// Neither font has this character (plane 16, private use): it is drawn as the missing-glyph box.
const std::string kMissing = "\xF4\x8F\xBF\xBD";  // U+10FFFD

TEST(TextFonts, EachScriptIsDrawnByTheFontThatHasIt) {
  const auto chain = UIFonts::Chain(FontWeight::Regular, 32);
  // The cases below rely on the order: index 0 is DejaVu Sans, 1 the CJK font. A character that
  // neither font has falls back to 0.
  ASSERT_EQ(chain.size(), 2u) << "DejaVu Sans and Noto Sans CJK in " << UIFonts::FontDir();
  struct Case {
    char32_t character;
    size_t font;
  } cases[] = {{U'H', 0}, {U'é', 0}, {U'П', 0}, {U'中', 1}, {U'の', 1}, {U'カ', 1}, {U'한', 1}, {U'\U0010FFFD', 0}};
  for (const Case& c : cases) EXPECT_EQ(UIFonts::FontIndexFor(chain, c.character), c.font) << uint32_t(c.character);
  EXPECT_EQ(UIFonts::Chain(FontWeight::Bold, 32).size(), 2u);
}

TEST(TextFonts, EachLanguageDrawsTheSharedIdeographsWithItsOwnShapes) {
  // 骨 is drawn differently in Japan and in mainland China; kana and Hangul are in every face.
  std::vector<std::vector<uint8_t>> bone;
  for (CjkStyle style : {CjkStyle::Japanese, CjkStyle::Korean, CjkStyle::SimplifiedChinese}) {
    // The style decides which CJK face is used, so it is set before the chain is asked for.
    UIFonts::SetCjkStyle(style);
    EXPECT_EQ(UIFonts::Faces(FontWeight::Bold).size(), 2u);
    const auto chain = UIFonts::Chain(FontWeight::Regular, 48);
    ASSERT_EQ(chain.size(), 2u) << int(style);
    for (char32_t c : std::u32string_view(U"骨レ레")) EXPECT_EQ(UIFonts::FontIndexFor(chain, c), 1u) << int(style);
    bone.push_back(TextLayout::Render("骨", Style(48), 0).rgba);
  }
  UIFonts::SetCjkStyle(CjkStyle::Japanese);
  // The loop order makes 0 the Japanese picture and 2 the Simplified Chinese one.
  EXPECT_NE(bone[0], bone[2]);
  EXPECT_NE(UIFonts::Faces(FontWeight::Regular)[1].file, UIFonts::Faces(FontWeight::Bold)[1].file);
}

TEST(TextRender, LatinCyrillicChineseJapaneseAndHangulDrawRealGlyphs) {
  const TextImage missing = TextLayout::Render(kMissing, Style(48), 0);
  ASSERT_FALSE(missing.Empty());
  for (const char* text : {"Level", "Привет", "中", "关卡", "レベル", "레벨", "한"}) {
    SCOPED_TRACE(text);
    const TextImage image = TextLayout::Render(text, Style(48), 0);
    ASSERT_FALSE(image.Empty());
    EXPECT_GT(InkedPixels(image), 100u);
    EXPECT_EQ(image.lines.size(), 1u);
    // Not the missing-glyph box: a different picture from the box's.
    EXPECT_FALSE(image.width == missing.width && image.rgba == missing.rgba);
  }
  // One CJK glyph is not the box either when its width happens to match.
  const TextImage han = TextLayout::Render("中", Style(48), 0);
  const TextImage guo = TextLayout::Render("国", Style(48), 0);
  // If both characters fell back to the box, the two pictures would be identical.
  EXPECT_NE(han.rgba, guo.rgba);
}

TEST(TextRender, MixedScriptsShareOneBaselineAndBold) {
  const TextImage mixed = TextLayout::Render("Level 5 关卡 레벨", Style(40), 0);
  const TextImage latin = TextLayout::Render("Level", Style(40), 0);
  ASSERT_FALSE(mixed.Empty());
  EXPECT_GT(mixed.width, latin.width * 2);
  EXPECT_GE(mixed.height, latin.height);  // the taller CJK font sets the line
  TextStyle bold = Style(40);
  bold.weight = FontWeight::Bold;
  EXPECT_GT(InkedPixels(TextLayout::Render("Level", bold, 0)), InkedPixels(latin));
}

TEST(TextWrap, LatinBreaksAtSpacesAndLongWordsBetweenLetters) {
  const std::u32string text = U"The quick brown fox jumps over the lazy dog";
  const TextStyle style = Style(32);
  // The cast drops any fraction of the measured width; the 2 spare pixels keep that from pushing
  // the third word to the next line.
  const int width = int(TextLayout::Measure("The quick brown", style, 0).x) + 2;
  const auto lines = TextLayout::BreakLines(text, style, width);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(LineText(text, lines[0]), U"The quick brown");
  std::u32string joined;
  for (const TextLine& line : lines) {
    EXPECT_LE(line.width, width);
    const std::u32string part = LineText(text, line);
    EXPECT_NE(part.front(), U' ');
    EXPECT_NE(part.back(), U' ');
    // The space at a break belongs to neither line, so one is put back between the parts. The
    // result equals the text only if the breaks fell on spaces and nothing was lost.
    joined += (joined.empty() ? U"" : U" ") + part;
  }
  EXPECT_EQ(joined, text);  // no word was cut

  const std::u32string word = U"Supercalifragilistic";
  const auto cut = TextLayout::BreakLines(word, style, 80);
  ASSERT_GT(cut.size(), 1u);
  for (const TextLine& line : cut) EXPECT_LE(line.width, 80);
  // The last line has to reach the end of the word, so no letters are dropped from its tail.
  EXPECT_EQ(cut.back().end, word.size());
}

TEST(TextWrap, ChineseBreaksBetweenAnyTwoCharactersButNotBeforeClosingMarks) {
  const std::u32string text = U"这是一个很长的中文句子，需要在任意两个字之间换行。";
  const TextStyle style = Style(32);
  const int width = 32 * 5 + 4;  // five ideographs per line
  const auto lines = TextLayout::BreakLines(text, style, width);
  ASSERT_GE(lines.size(), 4u);
  size_t total = 0;
  for (const TextLine& line : lines) {
    EXPECT_LE(line.width, width);
    const std::u32string part = LineText(text, line);
    // A comma or full stop that would start a line has to stay behind a character of its own
    // sentence.
    EXPECT_NE(part.front(), U'，');
    EXPECT_NE(part.front(), U'。');
    total += part.size();
  }
  // There are no spaces to drop here, so the lines together must hold all 25 code points.
  EXPECT_EQ(total, text.size());
  // Japanese wraps the same way.
  EXPECT_GE(TextLayout::BreakLines(U"にほんごのぶんしょうです", style, width).size(), 2u);
}

TEST(TextWrap, KoreanBreaksBetweenWordsAndLongWordsBetweenSyllables) {
  const TextStyle style = Style(32);
  const std::u32string text = U"공을 눌러 보세요";
  const int width = int(TextLayout::Measure("공을 눌러", style, 0).x) + 2;
  const auto lines = TextLayout::BreakLines(text, style, width);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(LineText(text, lines[0]), U"공을 눌러");
  EXPECT_EQ(LineText(text, lines[1]), U"보세요");
  const std::u32string word = U"한국어문장을줄바꿈합니다";
  // The 12 syllables have no space between them, so fitting them into 164 pixels means cutting
  // inside the word.
  const auto cut = TextLayout::BreakLines(word, style, 32 * 5 + 4);
  ASSERT_GE(cut.size(), 2u);
  for (const TextLine& line : cut) EXPECT_LE(line.width, 32 * 5 + 4);
}

TEST(TextWrap, NewlinesStartLinesAndBlankLinesStay) {
  const std::u32string text = U"one\ntwo\r\n\nfour";
  const auto lines = TextLayout::BreakLines(text, Style(24), 0);
  // A width of 0 turns off wrapping but not the newlines. The carriage return goes with its
  // newline and stays out of the line's text.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(LineText(text, lines[1]), U"two");
  EXPECT_EQ(lines[2].begin, lines[2].end);
  EXPECT_EQ(LineText(text, lines[3]), U"four");
  const TextImage image = TextLayout::Render("one\ntwo\r\n\nfour", Style(24), 0);
  const float oneLine = TextLayout::Measure("one", Style(24), 0).y;
  // The blank line takes a full line height, so four lines are as high as one line plus three
  // steps.
  EXPECT_EQ(float(image.height), oneLine + 3.0f * float(image.lineHeight));
}

TEST(TextRender, OutlineAndShadowGrowThePictureAndDrawTheirColours) {
  TextStyle plain = Style(40);
  plain.color = {1, 1, 1, 1};
  TextStyle outlined = plain;
  outlined.outlinePixels = 3;
  outlined.outlineColor = {1, 0, 0, 1};
  const TextImage a = TextLayout::Render("Go", plain, 0);
  const TextImage b = TextLayout::Render("Go", outlined, 0);
  // The outline adds its 3 pixels on both sides, which makes 6 in each direction.
  EXPECT_EQ(b.width, a.width + 6);
  EXPECT_EQ(b.height, a.height + 6);
  bool red = false;
  // Low green tells the red outline from the white fill, and high alpha leaves out the soft edges.
  for (size_t i = 0; i < b.rgba.size(); i += 4) red = red || (b.rgba[i] > 200 && b.rgba[i + 1] < 50 && b.rgba[i + 3] > 200);
  EXPECT_TRUE(red);

  TextStyle shadowed = plain;
  shadowed.shadowOffset = {4, 5};
  shadowed.shadowColor = {0, 0, 1, 1};
  const TextImage c = TextLayout::Render("Go", shadowed, 0);
  // A shadow adds its offset once, not on both sides as the outline does. It falls to the right
  // here, so padLeft stays 0.
  EXPECT_EQ(c.width, a.width + 4);
  EXPECT_EQ(c.height, a.height + 5);
  EXPECT_EQ(c.padLeft, 0);
}

TEST(TextUtf8, BadBytesBecomeReplacementCharactersAndGoodTextRoundTrips) {
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(DecodeUtf8("a\xFF" "b"), U"a\uFFFDb");
  // Each byte of a broken sequence gives a replacement character of its own, so two bytes give two
  // and the three bytes of a surrogate give three.
  EXPECT_EQ(DecodeUtf8("\xE4\xB8"), U"\uFFFD\uFFFD");             // cut short
  EXPECT_EQ(DecodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");             // overlong
  EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");   // a surrogate
  const std::string mixed = "Hi 中文 한국 Привет \xF0\x9F\x98\x80";
  EXPECT_EQ(EncodeUtf8(DecodeUtf8(mixed)), mixed);
  EXPECT_FALSE(TextLayout::Render("\xFF\xFE bad", Style(20), 0).Empty());
}

TEST(TextFonts, MissingFontFilesAreLoggedAndTextDrawsNothing) {
  const ::test::TempFolder empty("tubesort-no-fonts");
  // Nothing is drawn only if changing the folder also drops fonts that are already loaded. The
  // last check needs the reverse: the failure must not be remembered once the folder is back.
  UIFonts::SetFontDir(empty.Path());
  {
    LogCapture log;
    EXPECT_TRUE(TextLayout::Render("Hello", Style(20), 0).Empty());
    EXPECT_TRUE(log.ContainsFragment("Font not found: "));
  }
  UIFonts::SetFontDir(TUBESORT_TEST_FONT_DIR);
  EXPECT_FALSE(TextLayout::Render("Hello", Style(20), 0).Empty());
}

class UITextDraw : public UIFixture {
 protected:
  // The size and the font size are in canvas units, so 60 is drawn 30 pixels high on a half-scale
  // window.
  UIText& AddText(const std::string& text, Vec2 size, float fontSize = 60) {
    UIRect& rect = AddRect("label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    UIText& label = rect.GetObject().AddComponent<UIText>(text);
    label.SetFontSize(fontSize);
    return label;
  }
};

TEST_F(UITextDraw, RasterisesAtTheRealPixelSizeAndOnlyAgainWhenSomethingChanges) {
  UIText& label = AddText("Crisp", {800, 200}, 80);  // 40 pixels on the half-scale window
  Frame();
  ASSERT_TRUE(label.RenderedTexture());
  const int smallHeight = label.RenderedTexture()->Height();
  EXPECT_EQ(label.RasterCount(), 1);
  Frame();
  EXPECT_EQ(label.RasterCount(), 1);

  label.SetAlpha(0.5f);  // opacity is applied when drawing
  label.GetTransform().SetLocalScale({0.8f, 0.8f, 1});  // a press scale reuses the picture
  Frame();
  EXPECT_EQ(label.RasterCount(), 1);

  // Unlike opacity, the colour is part of the picture, so a new one means drawing the text again.
  label.SetColor({1, 0, 0, 0.5f});
  Frame();
  EXPECT_EQ(label.RasterCount(), 2);
  label.SetText("Crisper");
  Frame();
  EXPECT_EQ(label.RasterCount(), 3);
  // The width decides where lines break, so changing it draws the text again even though this word
  // still fits on one line.
  label.GetObject().GetComponent<UIRect>()->SetWidth(900);
  Frame();
  EXPECT_EQ(label.RasterCount(), 4);

  ASSERT_TRUE(Display::Resize(1080, 1920));  // full scale: twice the pixels
  Frame();
  EXPECT_EQ(label.RasterCount(), 5);
  EXPECT_NEAR(float(label.RenderedTexture()->Height()), smallHeight * 2.0f, 2.0f);
}

TEST_F(UITextDraw, WrapsAtTheRectWidthAndAlignsTheBlockInside) {
  UIText& label = AddText("Tap two tubes to pour the balls", {400, 600}, 60);
  label.SetColor({1, 1, 1, 1});
  label.SetAlignment(TextAlignH::Left, TextAlignV::Top);
  const Image shot = Frame();
  EXPECT_GE(label.RenderedLineCount(), 3u);
  ASSERT_TRUE(label.RenderedTexture());
  EXPECT_LE(label.RenderedTexture()->Width(), 200);  // 400 units at half scale

  // The ink starts at the rect's top-left corner: (340, 660) units -> (170, 330) pixels.
  const Rect r = label.GetObject().GetComponent<UIRect>()->ScreenRect();
  // Rows are walked from the top, so the first hit is the topmost ink, while the leftmost ink can
  // be in any row and needs the minimum. Without ink the row stays -1 and fails the check against
  // r.y.
  int firstInkRow = -1, firstInkColumn = 10000;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      if (shot.At(x, y).r > 128) {
        if (firstInkRow < 0) firstInkRow = y;
        firstInkColumn = std::min(firstInkColumn, x);
      }
  EXPECT_GE(firstInkRow, int(r.y));
  // The 15 rows leave room for the blank part of the line above the capitals, and the 6 columns
  // below for the gap beside a letter.
  EXPECT_LT(firstInkRow, int(r.y) + 15);
  EXPECT_GE(firstInkColumn, int(r.x));
  EXPECT_LT(firstInkColumn, int(r.x) + 6);

  const Vec2 wrapped = label.PreferredSize(400);
  const Vec2 single = label.PreferredSize();
  // Three lines need about three times the height of one; 2.5 leaves some slack.
  EXPECT_GT(wrapped.y, single.y * 2.5f);
  EXPECT_LE(wrapped.x, 400);
}

TEST_F(UITextDraw, ARectWithoutWidthDoesNotWrap) {
  // The space would allow a break, and a width of 0 taken literally would force one.
  UIText& label = AddText("Level 12", {0, 200}, 60);
  Frame();
  EXPECT_EQ(label.RenderedLineCount(), 1u);
}

TEST_F(UITextDraw, CjkTextOnTheCanvasDrawsInkAndAnEmptyTextNothing) {
  UIText& label = AddText("你好，世界", {1000, 200}, 80);
  UIText& empty = AddText("", {1000, 200}, 80);
  const Image shot = Frame();
  ASSERT_TRUE(label.RenderedTexture());
  EXPECT_FALSE(empty.RenderedTexture());
  size_t ink = 0;
  // These 100 rows are the labels' 200 units at half scale, centred on row 480. Both labels lie
  // there, but the empty one has no texture, so the ink comes from the CJK text.
  for (int y = 430; y < 530; ++y)
    for (int x = 0; x < 540; ++x) ink += shot.At(x, y).r > 128;
  EXPECT_GT(ink, 300u);
}

}  // namespace
}  // namespace eng::test
