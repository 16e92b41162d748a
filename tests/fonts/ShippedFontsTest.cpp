// The fonts the game ships against the texts it draws: every character of those texts has a
// glyph in the font chain of each weight with each CJK face that draws it (a face holds its own
// language's translations and the texts every language shows), and the chain gives Latin to
// DejaVu Sans and Chinese, Japanese and Korean to the CJK face. The characters, their faces and
// where each first appears come from the build's collection of the drawn texts, the same one
// the shipped fonts are cut from (tools/fonts/drawn_texts.py); the translation table is also
// checked on its own, text by text, against the face its language draws with.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/present/ui/TextLayout.h"
#include "engine/present/ui/UIFonts.h"
#include "services/localization/TranslationTable.h"

namespace {

using eng::CjkStyle;
using eng::FontWeight;
using eng::UIFonts;

struct DrawnCharacter {
  char32_t code = 0;
  std::string place;               // file:line
  std::vector<std::string> faces;  // the CJK faces that draw it, by their file tag
};

std::vector<std::string> SplitTags(const std::string& tags) {
  std::vector<std::string> out;
  std::stringstream in(tags);
  for (std::string tag; std::getline(in, tag, ',');)
    if (!tag.empty()) out.push_back(tag);
  return out;
}

// Lines "U+XXXX<TAB>jp,kr,sc<TAB>file:line".
std::vector<DrawnCharacter> ReadDrawnCharacters(const std::string& path) {
  std::vector<DrawnCharacter> characters;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    const size_t second = tab == std::string::npos ? tab : line.find('\t', tab + 1);
    if (line.rfind("U+", 0) != 0 || second == std::string::npos) continue;
    characters.push_back({char32_t(std::stoul(line.substr(2, tab - 2), nullptr, 16)), line.substr(second + 1),
                          SplitTags(line.substr(tab + 1, second - tab - 1))});
  }
  return characters;
}

std::string Describe(char32_t code, const std::string& place) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "U+%04X", unsigned(code));
  return place + ": " + hex + " '" + eng::EncodeUtf8(std::u32string(1, code)) + "'";
}
std::string Describe(const DrawnCharacter& c) { return Describe(c.code, c.place); }

const char* Name(FontWeight weight) { return weight == FontWeight::Bold ? "bold" : "regular"; }
const char* Name(CjkStyle style) {
  switch (style) {
    case CjkStyle::Korean: return "Korean";
    case CjkStyle::SimplifiedChinese: return "Simplified Chinese";
    case CjkStyle::Japanese: break;
  }
  return "Japanese";
}
// The tag in the file name of the CJK face now in use ("jp" of NotoSansCJKjp-Bold.otf).
std::string CurrentFaceTag() {
  const std::string file = UIFonts::Faces(FontWeight::Regular).back().file;
  const std::string prefix = "NotoSansCJK";
  return file.substr(prefix.size(), file.find('-') - prefix.size());
}

// The characters the CJK face now in use must draw.
std::vector<DrawnCharacter> DrawnByCurrentFace(const std::vector<DrawnCharacter>& characters) {
  const std::string tag = CurrentFaceTag();
  std::vector<DrawnCharacter> drawn;
  for (const DrawnCharacter& c : characters)
    if (std::find(c.faces.begin(), c.faces.end(), tag) != c.faces.end()) drawn.push_back(c);
  return drawn;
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

TEST_F(ShippedFonts, EveryCharacterOfTheDrawnTextsHasAGlyphInEveryFaceThatDrawsItInEveryWeight) {
  const std::vector<DrawnCharacter> all = ReadDrawnCharacters(TUBESORT_DRAWN_CHARACTERS);
  ASSERT_GT(all.size(), 26u) << "no drawn texts collected in " << TUBESORT_DRAWN_CHARACTERS;
  for (CjkStyle style : kStyles) {
    UIFonts::SetCjkStyle(style);
    const std::vector<DrawnCharacter> drawn = DrawnByCurrentFace(all);
    EXPECT_GT(drawn.size(), 26u) << "the " << Name(style) << " face draws almost nothing";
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
    const std::vector<DrawnCharacter> cjkOfFace = DrawnByCurrentFace(cjk);
    for (FontWeight weight : kWeights) {
      const auto chain = UIFonts::Chain(weight, 32);
      ASSERT_EQ(chain.size(), 2u);
      for (char32_t c : latin) {
        EXPECT_TRUE(TTF_GlyphIsProvided32(chain[0], Uint32(c))) << Describe(c, "Latin") << ", " << Name(weight);
        EXPECT_EQ(UIFonts::FontIndexFor(chain, c), 0u) << Describe(c, "Latin");
      }
      for (const DrawnCharacter& c : cjkOfFace)
        EXPECT_EQ(UIFonts::FontIndexFor(chain, c.code), 1u) << Describe(c) << ", " << Name(style) << " " << Name(weight);
    }
  }
}

// The CJK faces a language's texts are drawn with: its own, or for a language written without
// CJK characters whichever face the last CJK language left (any of the three).
std::vector<CjkStyle> FacesDrawing(const std::string& language) {
  if (language == "Chinese") return {CjkStyle::SimplifiedChinese};
  if (language == "Japanese") return {CjkStyle::Japanese};
  if (language == "Korean") return {CjkStyle::Korean};
  return {CjkStyle::Japanese, CjkStyle::Korean, CjkStyle::SimplifiedChinese};
}

TEST_F(ShippedFonts, EveryTranslationDrawsWithTheFaceOfItsLanguage) {
  std::ifstream file(TUBESORT_SHIPPED_TRANSLATIONS, std::ios::binary);
  ASSERT_TRUE(file) << TUBESORT_SHIPPED_TRANSLATIONS;
  std::stringstream content;
  content << file.rdbuf();
  const auto read = nLocalization::ReadTranslationTable(content.str(), "Localization.csv");
  ASSERT_FALSE(read.table.texts.empty());
  for (size_t column = 0; column < read.table.languages.size(); ++column) {
    const std::string& language = read.table.languages[column];
    for (CjkStyle style : FacesDrawing(language)) {
      UIFonts::SetCjkStyle(style);
      for (FontWeight weight : kWeights) {
        const auto chain = UIFonts::Chain(weight, 32);
        ASSERT_EQ(chain.size(), 2u);
        for (const auto& [key, texts] : read.table.texts)
          for (char32_t c : eng::DecodeUtf8(texts[column]))
            if (c >= 0x20 && !TTF_GlyphIsProvided32(chain[UIFonts::FontIndexFor(chain, c)], Uint32(c)))
              ADD_FAILURE() << key << " (" << language << "): " << Describe(c, "Localization.csv")
                            << " has no glyph in the " << Name(weight) << " fonts with the " << Name(style) << " face";
      }
    }
  }
}

TEST_F(ShippedFonts, ACharacterNoShippedFontHasIsFoundAndNamedByItsPlace) {
  const std::vector<DrawnCharacter> characters = {
      {U'L', "ui/panels/Panel.cpp:3", {}},
      {U'\U0001F31F', "ui/panels/Panel.cpp:7", {}},
      {U'\U0010FFFD', "assets/texts.json:2", {}}};
  for (FontWeight weight : kWeights) {
    const auto missing = WithoutGlyph(characters, UIFonts::Chain(weight, 32));
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(Describe(missing[0]), "ui/panels/Panel.cpp:7: U+1F31F '\xF0\x9F\x8C\x9F'");
    EXPECT_EQ(missing[1].place, "assets/texts.json:2");
  }
}

}  // namespace
