// Pictures drawn smaller than their own size are averaged over the pixels they cover, in
// premultiplied alpha: fine detail blends instead of being skipped, and transparent pixels
// never darken an edge.
#include "PresentFixture.h"
#include "engine/present/ScaledBlitCache.h"

namespace eng::test {
namespace {

using ScaledDraw = PresentFixture;

// 40 x 40 pixels: one-pixel stripes of red and green across.
PicturePtr Stripes() {
  std::vector<uint8_t> px(40 * 40 * 4);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      uint8_t* p = &px[(size_t(y) * 40 + x) * 4];
      p[0] = x % 2 == 0 ? 255 : 0;
      p[1] = x % 2 == 0 ? 0 : 255;
      p[3] = 255;
    }
  return Picture::FromTexture(Texture::FromPixels(40, 40, std::move(px)), 40);  // one world unit
}

// 40 x 40 pixels: opaque white on the left half, fully transparent black on the right.
PicturePtr HalfClear() {
  std::vector<uint8_t> px(40 * 40 * 4, 0);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 20; ++x) {
      uint8_t* p = &px[(size_t(y) * 40 + x) * 4];
      p[0] = p[1] = p[2] = p[3] = 255;
    }
  return Picture::FromTexture(Texture::FromPixels(40, 40, std::move(px)), 40);
}

TEST_F(ScaledDraw, DownscaledStripesAverageInsteadOfSkipping) {
  AddSprite("stripes", Stripes(), {0, 0});  // 1 unit = 10 screen pixels: a quarter of its size
  Frame();  // a size is copied once it has been drawn in two frames running
  const Image image = Frame();
  const Pixel middle = image.At(50, 100);
  EXPECT_NEAR(middle.r, 128, 12);
  EXPECT_NEAR(middle.g, 128, 12);
}

TEST_F(ScaledDraw, TransparentPixelsDoNotDarkenTheEdge) {
  camera->SetBackgroundColor(Color::White());
  AddSprite("half", HalfClear(), {0, 0});
  Frame();
  const Image image = Frame();
  for (int x = 45; x < 55; ++x) EXPECT_EQ(image.At(x, 100), (Pixel{255, 255, 255, 255})) << "x " << x;
}

TEST_F(ScaledDraw, TheScaledCopyIsMadeOnceAndFollowsPixelChanges) {
  auto picture = Stripes();
  AddSprite("stripes", picture, {0, 0});
  ScaledBlitCache::Instance().Clear();
  Frame();
  Frame();
  EXPECT_EQ(ScaledBlitCache::Instance().Size(), 1u);
  auto& pixels = picture->texture->MutablePixels();
  std::fill(pixels.begin(), pixels.end(), uint8_t(255));  // now white
  picture->texture->MarkDirty();
  const Image image = Frame();  // the first frame after the change draws the picture directly
  EXPECT_EQ(image.At(50, 100), (Pixel{255, 255, 255, 255}));
}

TEST_F(ScaledDraw, AZoomThatChangesEverySizeEveryFrameMakesNoCopies) {
  auto& sprite = AddSprite("stripes", Stripes(), {0, 0});
  ScaledBlitCache::Instance().Clear();
  for (int frame = 0; frame < 30; ++frame) {
    sprite.SetSize({0.5f + 0.15f * float(frame), 0.5f + 0.15f * float(frame)});  // 1.5 px more each frame
    Frame();
  }
  EXPECT_EQ(ScaledBlitCache::Instance().Size(), 0u);
}

}  // namespace
}  // namespace eng::test
