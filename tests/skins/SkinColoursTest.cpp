// The ball colours as they are drawn: in every ball skin the fourteen colours a level may use
// read apart at a glance, every one stands out from the board area of every theme, and the
// cover of hidden balls can never be taken for a colour.
//
// The colours are measured on the finished pictures (the drawn body of the ball, with its
// shading, pattern and glow), not on the catalogue's nominal colours: a skin's material can pull
// two nominal colours together (dark glass, deep facets, cream stripes).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "levels/format/BoardLimits.h"
#include "playerdata/items/BallConfig.h"
#include "playerdata/items/ItemPicture.h"
#include "playerdata/items/ThemeConfig.h"
#include "tests/skins/ColourDifference.h"
#include "tools/artgen/lib/ArtBook.h"
#include "tools/artgen/lib/BallArt.h"
#include "tools/artgen/lib/ThemeArt.h"

namespace {

using namespace nDataConfig::nItemConfig;
using skins_test::DeltaE2000;

constexpr int kColourIds = nDataConfig::kBoardLimits.maxColourId;
constexpr int kBallSize = 64;  // about the size a ball has on a phone screen

// CIEDE2000 thresholds. About 2 is just noticeable side by side; two balls in different tubes
// are compared across the board at a glance, in the size of a fingertip, so they need a margin
// well past that: 12 separates colour names (navy from black, crimson from red) with room for
// the shading. A ball is seen against the background through the tube glass with its own rim
// light and drop shadow, which help it; 10 keeps its body from melting into the board area.
constexpr double kMinBallDistance = 12;
constexpr double kMinBackgroundDistance = 10;
// The cover differs from every ball in its picture, not only in its mean colour: at least this
// share of the ball's pixels differ by a clearly visible amount (the mark and the pattern).
constexpr double kPixelDifference = 20;
constexpr double kMinDifferingShare = 0.35;

double Linear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double Encoded(double v) { return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055; }

eng::Color ToColor(const artgen::Col& c) { return eng::Color(c.r, c.g, c.b, 1); }

// The colour a picture region reads as from a distance: the mean light of its opaque pixels
// that `counts` lets in.
template <class Counts>
eng::Color MeanColour(const artgen::Raster& picture, artgen::Box box, Counts&& counts) {
  double r = 0, g = 0, b = 0, n = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const artgen::Col c = picture.Get(x, y);
      if (c.a < 0.99f || !counts(x, y)) continue;
      r += Linear(c.r), g += Linear(c.g), b += Linear(c.b), n += 1;
    }
  if (n == 0) return eng::Color(0, 0, 0, 0);
  return eng::Color(float(Encoded(r / n)), float(Encoded(g / n)), float(Encoded(b / n)), 1);
}

eng::Color MeanColour(const artgen::Raster& picture, artgen::Box box) {
  return MeanColour(picture, box, [](int, int) { return true; });
}

// The main body of a ball: the ring between the middle, where symbols, numbers and the
// question mark sit, and the anti-aliased edge.
eng::Color BodyColour(const artgen::Raster& ball) {
  const float centre = float(ball.W()) / 2, radius = centre;
  return MeanColour(ball, ball.All(), [&](int x, int y) {
    const float r = std::hypot(float(x) + 0.5f - centre, float(y) + 0.5f - centre) / radius;
    return r >= 0.55f && r <= 0.92f;
  });
}

// Share of the pixels both pictures cover whose colours differ by more than kPixelDifference.
double DifferingShare(const artgen::Raster& first, const artgen::Raster& second) {
  double differing = 0, both = 0;
  for (int y = 0; y < first.H(); ++y)
    for (int x = 0; x < first.W(); ++x) {
      const artgen::Col p = first.Get(x, y), q = second.Get(x, y);
      if (p.a < 0.99f || q.a < 0.99f) continue;
      both += 1;
      if (DeltaE2000(ToColor(p), ToColor(q)) > kPixelDifference) differing += 1;
    }
  return both == 0 ? 0 : differing / both;
}

// The board area of a theme as patches of its mean colour: the middle of a full-screen picture
// (the board never reaches the status bar or the bottom buttons), one whole tile of a repeated
// theme, the inside of a framed one.
std::vector<eng::Color> BoardPatches(artgen::ThemeStyle style) {
  artgen::Raster picture;
  artgen::Box area;
  int columns = 4, rows = 6;
  switch (artgen::FillOf(style)) {
    case artgen::ThemeFill::Screen:
      picture = artgen::RenderTheme(style, 135, 240);
      area = {13, 48, 122, 192};
      break;
    case artgen::ThemeFill::Tile:
      picture = artgen::RenderTheme(style, 120, 120);
      area = picture.All();
      columns = rows = 3;
      break;
    case artgen::ThemeFill::Frame:
      picture = artgen::RenderTheme(style, 256, 256, 64);
      area = {64, 64, 192, 192};
      break;
  }
  std::vector<eng::Color> patches;
  const int w = (area.x1 - area.x0) / columns, h = (area.y1 - area.y0) / rows;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      const int x = area.x0 + column * w, y = area.y0 + row * h;
      patches.push_back(MeanColour(picture, {x, y, x + w, y + h}));
    }
  return patches;
}

std::string Hex(eng::Color c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", int(std::lround(c.r * 255)), int(std::lround(c.g * 255)),
                int(std::lround(c.b * 255)));
  return text;
}

struct DrawnSkin {
  std::string itemId;
  artgen::BallStyle style;
  std::vector<artgen::Raster> balls;  // index = colour id; 0 unused
  std::vector<eng::Color> bodies;
  artgen::Raster cover;
};

class SkinColoursTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    eng::Paths::SetAssetDir({});
    ItemPicture::ClearCache();
    BallConfig::Load();
    ThemeConfig::Load();
    artgen::PrepareGlyphs();
    for (const auto& config : BallConfig::GetAll()) {
      DrawnSkin skin{config->itemId, artgen::ShippedBallStyle(config->itemId).value_or(artgen::BallStyle::Glossy), {}, {}, {}};
      skin.balls.resize(size_t(kColourIds + 1));
      skin.bodies.resize(size_t(kColourIds + 1));
      for (int id = 1; id <= std::min(kColourIds, config->MaxBallId()); ++id) {
        skin.balls[size_t(id)] =
            artgen::RenderBall(skin.style, artgen::FromColor(config->GetBallColor(id)), id, kBallSize);
        skin.bodies[size_t(id)] = BodyColour(skin.balls[size_t(id)]);
      }
      skin.cover = artgen::RenderCover(skin.style, kBallSize);
      skins.push_back(std::move(skin));
    }
  }
  static void TearDownTestSuite() {
    skins.clear();
    BallConfig::allConfigs.clear();
    ThemeConfig::allConfigs.clear();
  }
  static inline std::vector<DrawnSkin> skins;
};

TEST_F(SkinColoursTest, EveryBallSkinHasStyleAndAllFourteenColours) {
  ASSERT_FALSE(skins.empty());
  for (const auto& config : BallConfig::GetAll()) {
    EXPECT_TRUE(artgen::ShippedBallStyle(config->itemId).has_value()) << config->itemId;
    EXPECT_GE(config->MaxBallId(), kColourIds) << config->itemId;
  }
  for (const auto& config : ThemeConfig::GetAll())
    EXPECT_TRUE(artgen::ShippedThemeStyle(config->itemId).has_value()) << config->itemId;
}

// Symbols and billiard numbers carry a second sign on top of the colour; the colour alone must
// still do, since a glance across the board reads colour first and the marks are small.
TEST_F(SkinColoursTest, EveryPairOfDrawnColoursReadsApartInEverySkin) {
  for (const DrawnSkin& skin : skins) {
    SCOPED_TRACE(skin.itemId);
    for (int i = 1; i <= kColourIds; ++i)
      for (int j = i + 1; j <= kColourIds; ++j) {
        const double d = DeltaE2000(skin.bodies[size_t(i)], skin.bodies[size_t(j)]);
        EXPECT_GE(d, kMinBallDistance) << "colours " << i << " " << Hex(skin.bodies[size_t(i)]) << " and " << j
                                       << " " << Hex(skin.bodies[size_t(j)]);
      }
  }
}

TEST_F(SkinColoursTest, EveryDrawnColourStandsOutFromTheBoardAreaOfEveryTheme) {
  for (const auto& theme : ThemeConfig::GetAll()) {
    const auto style = artgen::ShippedThemeStyle(theme->itemId);
    ASSERT_TRUE(style.has_value()) << theme->itemId;
    const std::vector<eng::Color> patches = BoardPatches(*style);
    for (const DrawnSkin& skin : skins) {
      SCOPED_TRACE(theme->itemId + " with " + skin.itemId);
      for (int id = 1; id <= kColourIds; ++id) {
        double closest = 1e9;
        eng::Color closestPatch;
        for (const eng::Color& patch : patches) {
          const double d = DeltaE2000(skin.bodies[size_t(id)], patch);
          if (d < closest) closest = d, closestPatch = patch;
        }
        EXPECT_GE(closest, kMinBackgroundDistance)
            << "colour " << id << " " << Hex(skin.bodies[size_t(id)]) << " on " << Hex(closestPatch);
      }
    }
  }
}

TEST_F(SkinColoursTest, TheCoverDiffersFromEveryColourInTintAndInPicture) {
  for (const DrawnSkin& skin : skins) {
    SCOPED_TRACE(skin.itemId);
    const eng::Color cover = BodyColour(skin.cover);
    for (int id = 1; id <= kColourIds; ++id) {
      EXPECT_GE(DeltaE2000(cover, skin.bodies[size_t(id)]), kMinBallDistance)
          << "cover " << Hex(cover) << " and colour " << id << " " << Hex(skin.bodies[size_t(id)]);
      EXPECT_GE(DifferingShare(skin.cover, skin.balls[size_t(id)]), kMinDifferingShare) << "colour " << id;
    }
  }
}

}  // namespace
