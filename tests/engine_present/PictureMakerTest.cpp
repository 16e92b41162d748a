#include "PresentFixture.h"
#include "engine/core/Log.h"
#include "engine/present/PictureMaker.h"

namespace eng::test {
namespace {

Pixel TexturePixel(const Texture& t, int x, int y) {
  const uint8_t* p = &t.Pixels()[(size_t(y) * t.Width() + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

TEST(PictureMaker, CircleEdgesAreAntiAliasedAndKeepTheirColourWhenTransparent) {
  const auto circle = PictureMaker::Circle(40, {0.2f, 0.4f, 1.0f}, 40);
  ASSERT_NE(circle, nullptr);
  const Texture& t = *circle->texture;
  EXPECT_EQ(t.Width(), 40);
  EXPECT_EQ(circle->WorldSize(), Vec2(1, 1));
  EXPECT_EQ(TexturePixel(t, 20, 20).a, 255);
  EXPECT_EQ(TexturePixel(t, 0, 0).a, 0);
  // Along the middle row the alpha rises from 0 to full over the edge, with values between.
  int partial = 0;
  for (int x = 0; x < 4; ++x) {
    const uint8_t a = TexturePixel(t, x, 20).a;
    if (a > 0 && a < 255) ++partial;
  }
  EXPECT_GE(partial, 1);
  // A transparent pixel next to the edge carries the disc's colour, so filtering never
  // darkens the rim.
  int d = 20;
  while (d > 0 && TexturePixel(t, d, d).a > 0) --d;  // first transparent pixel on the diagonal
  const Pixel outside = TexturePixel(t, d, d);
  EXPECT_EQ(outside.a, 0);
  EXPECT_NEAR(outside.b, 255, 3);
  EXPECT_NEAR(outside.r, 51, 3);
}

TEST(PictureMaker, StretchablePicturesCarryTheirBorders) {
  const auto panel = PictureMaker::RoundedRect(60, 40, 10, Color::White(), 20);
  EXPECT_EQ(panel->border, (SliceBorder{11, 11, 11, 11}));
  // Bad sizes are answered with a 1-pixel picture and a warning, not a crash.
  LogCapture log;
  EXPECT_EQ(PictureMaker::Circle(0, Color::White(), 10)->texture->Width(), 1);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1u);
}

using PictureMakerOnScreen = PresentFixture;

TEST_F(PictureMakerOnScreen, PicturesBuiltAtScreenResolutionDrawOneToOne) {
  const float ppu = PictureMaker::PixelsPerUnitOnScreen(*camera);
  EXPECT_FLOAT_EQ(ppu, 10);
  EXPECT_EQ(PictureMaker::PixelsFor(2.05f, ppu), 21);
  const auto ball = PictureMaker::Circle(PictureMaker::PixelsFor(2, ppu), {1, 1, 1}, ppu);
  AddSprite("ball", ball, {0, 0});
  const Image image = Frame();
  EXPECT_EQ(image.At(50, 100), (Pixel{255, 255, 255, 255}));
  EXPECT_EQ(image.At(50, 89), kBlack);  // radius 10 pixels
  const Pixel edge = image.At(50, 90);
  EXPECT_GT(edge.r, 0);
  EXPECT_LT(edge.r, 255);
}

}  // namespace
}  // namespace eng::test
