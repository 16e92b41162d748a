#include <gtest/gtest.h>

#include "engine/present/Texture.h"
#include "gameplay/content/BoardPictures.h"

namespace {
using eng::Vec2;
using nContent::BoardPictures;

int Brightness(const eng::Texture& t, int x, int y) {
  const uint8_t* p = &t.Pixels()[(size_t(y) * t.Width() + x) * 4];
  return p[0] + p[1] + p[2];
}

uint8_t Alpha(const eng::Texture& t, int x, int y) { return t.Pixels()[(size_t(y) * t.Width() + x) * 4 + 3]; }

TEST(BoardPictures, ShadedBallIsLitFromTheUpperLeft) {
  const auto ball = BoardPictures::ShadedBall(64, {0.9f, 0.2f, 0.2f}, 64);
  const eng::Texture& t = *ball->texture;
  EXPECT_EQ(ball->WorldSize(), Vec2(1, 1));
  EXPECT_GT(Brightness(t, 22, 20), Brightness(t, 42, 44));  // upper left brighter than lower right
  EXPECT_GT(Brightness(t, 32, 32), Brightness(t, 32, 61));  // the rim is darker than the middle
  EXPECT_EQ(Alpha(t, 32, 32), 255);
  EXPECT_EQ(Alpha(t, 0, 0), 0);
}

TEST(BoardPictures, GlassTubeStandsOnItsBottomAndStretchesBetweenLipAndBottom) {
  const auto tube = BoardPictures::GlassTube(40, 160, 40);
  EXPECT_EQ(tube->pivot, Vec2(0.5f, 0));  // stands on its bottom
  EXPECT_GT(tube->border.bottom, 20);     // the round bottom is kept whole
  EXPECT_LT(tube->border.top + tube->border.bottom, 160);
  // Too short for its width: made tall enough to hold the lip and the round bottom.
  EXPECT_GE(BoardPictures::GlassTube(40, 10, 40)->texture->Height(), 48);
}

}  // namespace
