// The background drawable: its one-time 8-bit resample, and the screen-sized copy it keeps only
// while the picture's size is not the screen's.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/present/Camera.h"
#include "engine/present/Capture.h"
#include "engine/present/Display.h"
#include "engine/present/Texture.h"
#include "ui/ScreenBackdrop.h"

namespace {

using eng::Pixel;
using nUI::ScreenBackdrop;

// A texture of `width` x `height` pixels painted by a function of the pixel.
eng::TexturePtr Painted(int width, int height, Pixel (*paint)(int x, int y)) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Pixel p = paint(x, y);
      rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
    }
  return eng::Texture::FromPixels(width, height, std::move(rgba));
}

Pixel At(const std::vector<uint8_t>& rgba, int width, int x, int y) {
  const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

TEST(ScreenBackdropResample, AveragesByCoverageAndAlphaInEightBitRows) {
  // Black and white columns: halved across, each output pixel is their average.
  const auto stripes = Painted(4, 2, [](int x, int) { return x % 2 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 255}; });
  const auto halved = ScreenBackdrop::ResampleRows(*stripes, {0, 0, 4, 2}, 2, 1);
  ASSERT_EQ(halved.size(), 2u * 4);
  EXPECT_EQ(At(halved, 2, 0, 0), (Pixel{128, 128, 128, 255}));
  EXPECT_EQ(At(halved, 2, 1, 0), (Pixel{128, 128, 128, 255}));

  // An opaque red pixel beside a clear green one: the clear pixel adds no green, only clearness.
  const auto edge = Painted(2, 1, [](int x, int) { return x == 0 ? Pixel{255, 0, 0, 255} : Pixel{0, 255, 0, 0}; });
  EXPECT_EQ(At(ScreenBackdrop::ResampleRows(*edge, {0, 0, 2, 1}, 1, 1), 1, 0, 0), (Pixel{255, 0, 0, 128}));

  // The same size gives the picture back; a part of it gives that part.
  const auto ramp = Painted(3, 3, [](int x, int y) { return Pixel{uint8_t(x * 100), uint8_t(y * 100), 7, 255}; });
  EXPECT_EQ(ScreenBackdrop::ResampleRows(*ramp, {0, 0, 3, 3}, 3, 3), ramp->Pixels());
  EXPECT_EQ(At(ScreenBackdrop::ResampleRows(*ramp, {1, 2, 1, 1}, 2, 2), 2, 1, 1), (Pixel{100, 200, 7, 255}));

  // Enlarged, the colours stay within what the picture holds (no ringing, no overflow).
  const auto grown = ScreenBackdrop::ResampleRows(*stripes, {0, 0, 4, 2}, 11, 5);
  for (size_t i = 3; i < grown.size(); i += 4) EXPECT_EQ(grown[i], 255);

  // A part outside the picture, or an empty size, gives nothing.
  EXPECT_TRUE(ScreenBackdrop::ResampleRows(*ramp, {2, 0, 2, 3}, 2, 2).empty());
  EXPECT_TRUE(ScreenBackdrop::ResampleRows(*ramp, {0, 0, 3, 3}, 0, 2).empty());
}

class ScreenBackdropDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Engine::Reset();
    eng::DisplayOptions options;
    options.headless = true;
    options.width = 60;
    options.height = 40;
    ASSERT_TRUE(eng::Display::Init(options));
    eng::GetWorld().CreateObject("Camera").AddComponent<eng::Camera>();
    auto& object = eng::GetWorld().CreateObject("Background");
    image = &object.AddComponent<eng::UIImage>();
    backdrop = &object.AddComponent<ScreenBackdrop>();
    backdrop->image = image;
    backdrop->referenceWidth = 60;
  }
  void TearDown() override {
    eng::Engine::Reset();
    eng::Display::Shutdown();
  }
  static eng::Image Frame() {
    eng::FrameRunner::Run(1);
    return eng::Capture::ReadScreen();
  }
  eng::UIImage* image = nullptr;
  ScreenBackdrop* backdrop = nullptr;
};

Pixel LeftRedRightBlue(int x, int) { return x < 15 ? Pixel{255, 0, 0, 255} : Pixel{0, 0, 255, 255}; }

TEST_F(ScreenBackdropDraw, APictureOfAnotherSizeIsDrawnFromOneScreenSizedCopy) {
  image->SetPicture(eng::Picture::FromTexture(Painted(30, 80, LeftRedRightBlue)));  // a portrait picture
  eng::Image frame = Frame();
  ASSERT_NE(backdrop->FittedCopy(), nullptr);
  EXPECT_EQ(backdrop->FittedCopy()->texture->Width(), 60);
  EXPECT_EQ(backdrop->FittedCopy()->texture->Height(), 40);
  EXPECT_EQ(frame.At(5, 20), (Pixel{255, 0, 0, 255}));  // stretched over the whole screen
  EXPECT_EQ(frame.At(55, 20), (Pixel{0, 0, 255, 255}));
  const eng::PicturePtr copy = backdrop->FittedCopy();
  Frame();
  EXPECT_EQ(backdrop->FittedCopy(), copy) << "made once, then reused";

  // Painting the picture again makes a new copy; a picture of the screen's size needs none.
  image->GetPicture()->texture->MarkDirty();
  Frame();
  EXPECT_NE(backdrop->FittedCopy(), copy);
  image->SetPicture(eng::Picture::FromTexture(Painted(60, 40, LeftRedRightBlue)));
  frame = Frame();
  EXPECT_EQ(backdrop->FittedCopy(), nullptr);
  EXPECT_EQ(frame.At(5, 20), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(frame.At(20, 20), (Pixel{0, 0, 255, 255}));

  // Tiles and slices keep their own drawing.
  image->SetPicture(eng::Picture::FromTexture(Painted(30, 80, LeftRedRightBlue)));
  image->SetType(eng::ImageType::Tiled);
  Frame();
  EXPECT_EQ(backdrop->FittedCopy(), nullptr);
}

TEST(ScreenBackdropCover, TheCentredPartWithTheScreensShapeIsUsed) {
  struct Case {
    eng::Rect source;
    int width, height;
    eng::Rect expected;
  };
  const Case cases[] = {
      {{0, 0, 540, 960}, 540, 960, {0, 0, 540, 960}},      // the same shape: all of it
      {{0, 0, 540, 960}, 1080, 1920, {0, 0, 540, 960}},    // the same shape, larger
      {{0, 0, 540, 960}, 1280, 592, {0, 355, 540, 250}},   // landscape: the middle band
      {{0, 0, 540, 960}, 360, 960, {90, 0, 360, 960}},     // narrower than the picture
      {{10, 20, 100, 100}, 200, 100, {10, 45, 100, 50}},   // a part of an atlas stays inside it
  };
  for (const Case& c : cases) {
    const eng::Rect got = ScreenBackdrop::CoverSource(c.source, c.width, c.height);
    EXPECT_EQ(got, c.expected) << c.width << "x" << c.height << " got " << got.x << "," << got.y << " " << got.w << "x"
                               << got.h;
  }
}

// Green bands above and below a red and blue middle, like a portrait theme's sky and floor.
Pixel BandedPortrait(int x, int y) {
  if (y < 30 || y >= 50) return {0, 255, 0, 255};
  return LeftRedRightBlue(x, y);
}

TEST_F(ScreenBackdropDraw, AWindowOfAnotherShapeShowsThePictureUndistorted) {
  image->SetPicture(eng::Picture::FromTexture(Painted(30, 80, BandedPortrait)));
  const eng::Image frame = Frame();  // a 60 x 40 landscape screen: the middle 20 rows, doubled
  for (int y : {1, 20, 38}) {
    EXPECT_EQ(frame.At(5, y), (Pixel{255, 0, 0, 255})) << "row " << y;
    EXPECT_EQ(frame.At(55, y), (Pixel{0, 0, 255, 255})) << "row " << y;
  }
}

}  // namespace
