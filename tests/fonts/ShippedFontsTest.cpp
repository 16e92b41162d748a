// The fonts the game ships against the texts it draws: every character of those texts has a
// glyph in the font chain of each weight with each language's CJK face, and the chain gives
// Latin to DejaVu Sans and Chinese, Japanese and Korean to the CJK face. The characters and
// where each first appears come from the build's collection of the drawn texts, the same one
// the shipped fonts are cut from (tools/fonts/drawn_texts.py).
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/present/ui/TextLayout.h"
#include "engine/present/ui/UIFonts.h"

namespace {

using eng::CjkStyle;
using eng::FontWeight;
using eng::UIFonts;

struct DrawnCharacter {
  char32_t code = 0;
  std::string place;  // file:line
};

// Lines "U+XXXX<TAB>file:line".
std::vector<DrawnCharacter> ReadDrawnCharacters(const std::string& path) {
  std::vector<DrawnCharacter> characters;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    if (line.rfind("U+", 0) != 0 || tab == std::string::npos) continue;
    characters.push_back({char32_t(std::stoul(line.substr(2, tab - 2), nullptr, 16)), line.substr(tab + 1)});
  }
  return characters;
}

std::string Describe(const DrawnCharacter& c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", unsigned(c.code));
  return c.place + ": " + code + " '" + eng::EncodeUtf8(std::u32string(1, c.code)) + "'";
}

const char* Name(FontWeight weight) { return weight == FontWeight::Bold ? "bold" : "regular"; }
const char* Name(CjkStyle style) {
  switch (style) {
    case CjkStyle::Korean: return "Korean";
    case CjkStyle::SimplifiedChinese: return "Simplified Chinese";
    case CjkStyle::Japanese: break;
  }
  return "Japanese";
}

// The characters no font of the chain has a glyph for.
std::vector<DrawnCharacter> WithoutGlyph(const std::vector<DrawnCharacter>& characters,
                                         const std::vector<TTF_Font*>& chain) {
  std::vector<DrawnCharacter> missing;
  for (const DrawnCharacter& c : characters) {
    bool drawn = false;
    for (TTF_Font* font : chain) drawn = drawn || TTF_GlyphIsProvided32(font, Uint32(c.code));
    if (!drawn) missing.push_back(c);
  }
  return missing;
}

bool IsCjk(char32_t c) {
  return (c >= 0x3040 && c <= 0x30FF) ||  // kana
         (c >= 0x3400 && c <= 0x9FFF) ||  // Han ideographs
         (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
         (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);  // Hangul letters
}

class ShippedFonts : public ::testing::Test {
 protected:
  void TearDown() override {
    UIFonts::SetCjkStyle(CjkStyle::Japanese);
    UIFonts::CloseAll();
  }

  static constexpr FontWeight kWeights[] = {FontWeight::Regular, FontWeight::Bold};
  static constexpr CjkStyle kStyles[] = {CjkStyle::Japanese, CjkStyle::Korean, CjkStyle::SimplifiedChinese};
};

TEST_F(ShippedFonts, EveryCharacterOfTheDrawnTextsHasAGlyphInEveryLanguageAndWeight) {
  const std::vector<DrawnCharacter> drawn = ReadDrawnCharacters(TUBESORT_DRAWN_CHARACTERS);
  ASSERT_GT(drawn.size(), 26u) << "no drawn texts collected in " << TUBESORT_DRAWN_CHARACTERS;
  for (CjkStyle style : kStyles) {
    UIFonts::SetCjkStyle(style);
    for (FontWeight weight : kWeights) {
      const auto chain = UIFonts::Chain(weight, 32);
      ASSERT_EQ(chain.size(), 2u) << "the " << Name(weight) << " fonts with the " << Name(style) << " face";
      for (const DrawnCharacter& c : WithoutGlyph(drawn, chain))
        ADD_FAILURE() << Describe(c) << " has no glyph in the " << Name(weight) << " fonts with the " << Name(style)
                      << " face";
    }
  }
}

TEST_F(ShippedFonts, LatinIsDrawnByDejaVuAndChineseJapaneseKoreanByTheLanguagesFace) {
  // Letters and signs every European language of the game needs, in a text yet or not.
  const std::u32string latin = U"AZaz09éèêëàâäçñíóúüöÄÖÜßœŒÿ€«»„“”–—…";
  std::vector<DrawnCharacter> cjk;
  for (const DrawnCharacter& c : ReadDrawnCharacters(TUBESORT_DRAWN_CHARACTERS))
    if (IsCjk(c.code)) cjk.push_back(c);
  for (CjkStyle style : kStyles) {
    UIFonts::SetCjkStyle(style);
    for (FontWeight weight : kWeights) {
      const auto chain = UIFonts::Chain(weight, 32);
      ASSERT_EQ(chain.size(), 2u);
      for (char32_t c : latin) {
        EXPECT_TRUE(TTF_GlyphIsProvided32(chain[0], Uint32(c))) << Describe({c, "Latin"}) << ", " << Name(weight);
        EXPECT_EQ(UIFonts::FontIndexFor(chain, c), 0u) << Describe({c, "Latin"});
      }
      for (const DrawnCharacter& c : cjk)
        EXPECT_EQ(UIFonts::FontIndexFor(chain, c.code), 1u) << Describe(c) << ", " << Name(style) << " " << Name(weight);
    }
  }
}

TEST_F(ShippedFonts, ACharacterNoShippedFontHasIsFoundAndNamedByItsPlace) {
  const std::vector<DrawnCharacter> characters = {
      {U'L', "ui/panels/Panel.cpp:3"}, {U'\U0001F31F', "ui/panels/Panel.cpp:7"}, {U'\U0010FFFD', "assets/texts.json:2"}};
  for (FontWeight weight : kWeights) {
    const auto missing = WithoutGlyph(characters, UIFonts::Chain(weight, 32));
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(Describe(missing[0]), "ui/panels/Panel.cpp:7: U+1F31F '\xF0\x9F\x8C\x9F'");
    EXPECT_EQ(missing[1].place, "assets/texts.json:2");
  }
}

}  // namespace
