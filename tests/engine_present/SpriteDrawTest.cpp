#include "PresentFixture.h"

namespace eng::test {
namespace {

using SpriteDraw = PresentFixture;

TEST_F(SpriteDraw, HigherDrawOrderIsInFrontWhateverTheCreationOrder) {
  // Two overlapping squares: red (order 2) created first, green (order 1) second.
  AddSprite("red", Solid({1, 0, 0}), {0, 0}, 2);
  AddSprite("green", Solid({0, 1, 0}), {0.5f, 0}, 1);
  const Image image = Frame();
  EXPECT_EQ(image.At(50, 100), kRed);    // overlap: red in front
  EXPECT_EQ(image.At(58, 100), kGreen);  // only green
  EXPECT_EQ(image.At(10, 10), kBlack);   // background
}

}  // namespace
}  // namespace eng::test
