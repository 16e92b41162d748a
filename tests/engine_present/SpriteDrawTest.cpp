#include <functional>

#include "PresentFixture.h"
#include "engine/present/RenderContext.h"

namespace eng::test {
namespace {

using SpriteDraw = PresentFixture;

// Picture of `pixels` x `pixels` at 10 pixels per unit painted by a function of the pixel.
PicturePtr Painted(int pixels, const std::function<Color(int x, int y)>& paint, SliceBorder border = {},
                   float ppu = 10) {
  std::vector<uint8_t> px(size_t(pixels) * pixels * 4);
  for (int y = 0; y < pixels; ++y)
    for (int x = 0; x < pixels; ++x) {
      const Color c = paint(x, y);
      uint8_t* p = &px[(size_t(y) * pixels + x) * 4];
      p[0] = uint8_t(c.r * 255);
      p[1] = uint8_t(c.g * 255);
      p[2] = uint8_t(c.b * 255);
      p[3] = uint8_t(c.a * 255);
    }
  return Picture::FromTexture(Texture::FromPixels(pixels, pixels, std::move(px)), ppu, {0.5f, 0.5f}, border);
}

// Red on the left half, green on the right.
PicturePtr Halves(int pixels = 10, float ppu = 10) {
  return Painted(pixels, [pixels](int x, int) { return x < pixels / 2 ? Color{1, 0, 0} : Color{0, 1, 0}; }, {}, ppu);
}

// 30 x 30 pixels: a 10-pixel red frame around a green middle, with a matching border.
PicturePtr Framed() {
  return Painted(30, [](int x, int y) {
    const bool frame = x < 10 || x >= 20 || y < 10 || y >= 20;
    return frame ? Color{1, 0, 0} : Color{0, 1, 0};
  }, {10, 10, 10, 10});
}

TEST_F(SpriteDraw, HigherDrawOrderIsInFrontAndEqualOrdersKeepCreationOrder) {
  AddSprite("red", Solid({1, 0, 0}), {0, 0}, 2);
  AddSprite("green", Solid({0, 1, 0}), {0.5f, 0}, 1);
  AddSprite("blue-first", Solid({0, 0, 1}), {0, 3}, 0);
  AddSprite("red-second", Solid({1, 0, 0}), {0.5f, 3}, 0);
  const Image image = Frame();
  EXPECT_EQ(image.At(50, 100), kRed);    // overlap: order 2 over order 1, though created first
  EXPECT_EQ(image.At(58, 100), kGreen);  // only green
  EXPECT_EQ(image.At(52, 70), kRed);     // equal orders: the later one in front
  EXPECT_EQ(image.At(46, 70), kBlue);
  EXPECT_EQ(image.At(10, 10), kBlack);   // background
}

struct SizeCase {
  const char* name;
  SpriteDrawMode mode;
  Vec2 size;
  std::vector<std::pair<int, Pixel>> row;  // pixels along y = 100
  std::vector<std::pair<int, Pixel>> column;  // pixels along x = 50
};

TEST_F(SpriteDraw, SlicedKeepsTheBorderSizeWhileSimpleStretchesIt) {
  // 8 x 5 units = 80 x 50 pixels, from x 10..90 and y 75..125.
  const std::vector<SizeCase> cases = {
      {"sliced", SpriteDrawMode::Sliced, {8, 5},
       {{12, kRed}, {17, kRed}, {23, kGreen}, {50, kGreen}, {77, kGreen}, {83, kRed}, {88, kRed}, {92, kBlack}},
       {{77, kRed}, {83, kRed}, {88, kGreen}, {112, kGreen}, {117, kRed}, {123, kRed}}},
      {"simple", SpriteDrawMode::Simple, {8, 5},
       {{12, kRed}, {23, kRed}, {33, kRed}, {40, kGreen}, {60, kGreen}, {70, kRed}, {88, kRed}},
       {{80, kRed}, {88, kRed}, {100, kGreen}, {112, kRed}}},
      // Smaller than both borders: they shrink evenly, the middle disappears.
      {"sliced below its borders", SpriteDrawMode::Sliced, {1.5f, 1.5f},
       {{44, kRed}, {50, kRed}, {56, kRed}, {60, kBlack}},
       {{94, kRed}, {100, kRed}, {106, kRed}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SpriteRenderer& sprite = AddSprite("framed", Framed(), {0, 0});
    sprite.SetDrawMode(c.mode);
    sprite.SetSize(c.size);
    const Image image = Frame();
    for (auto [x, expected] : c.row) EXPECT_EQ(image.At(x, 100), expected) << "x " << x;
    for (auto [y, expected] : c.column) EXPECT_EQ(image.At(50, y), expected) << "y " << y;
    GetWorld().DestroyImmediate(sprite.GetObject());
  }
}

TEST_F(SpriteDraw, TiledRepeatsThePictureAtItsOwnSizeAndCutsTheLastTile) {
  SpriteRenderer& sprite = AddSprite("tiles", Halves(), {0, 0});
  sprite.SetDrawMode(SpriteDrawMode::Tiled);
  sprite.SetSize({2.5f, 1});  // x 37.5 .. 62.5: two whole tiles and a half one
  const Image image = Frame();
  const std::pair<int, Pixel> expected[] = {{40, kRed}, {45, kGreen}, {50, kRed}, {55, kGreen}, {60, kRed}, {64, kBlack}};
  for (auto [x, pixel] : expected) EXPECT_EQ(image.At(x, 100), pixel) << "x " << x;
}

TEST_F(SpriteDraw, FlipAndRotationMoveThePictureAroundItsPivot) {
  SpriteRenderer& flipped = AddSprite("flipped", Halves(), {-2, 0});
  flipped.SetFlipX(true);
  AddSprite("turned", Halves(10, 5), {2, 0}).GetTransform().SetRotation(90);  // 2 x 2 units
  const Image image = Frame();
  EXPECT_EQ(image.At(27, 100), kGreen);  // flipped: green now on the left
  EXPECT_EQ(image.At(33, 100), kRed);
  // A quarter turn counter-clockwise puts the left (red) half at the bottom.
  EXPECT_EQ(image.At(70, 106), kRed);
  EXPECT_EQ(image.At(70, 94), kGreen);
}

TEST_F(SpriteDraw, SkewedSpritesAreDrawnAsTriangles) {
  Object& parent = GetWorld().CreateObject("stretched");
  parent.GetTransform().SetLocalScale({3, 1, 1});
  SpriteRenderer& sprite = AddSprite("diamond", Solid({0, 0, 1}), {0, 0});
  sprite.GetObject().SetParent(&parent, false);
  sprite.GetTransform().SetLocalRotation(45);
  const Image image = Frame();
  EXPECT_EQ(image.At(50, 100), kBlue);
  EXPECT_EQ(image.At(68, 100), kBlue);   // stretched sideways to about ±21 pixels
  EXPECT_EQ(image.At(50, 90), kBlack);   // but only about ±7 up and down
}

TEST_F(SpriteDraw, TintAlphaAndVisibilityChangeWhatIsDrawn) {
  SpriteRenderer& sprite = AddSprite("white", Solid({1, 1, 1}), {0, 0});
  sprite.SetColor({1, 0, 0, 0.5f});
  Image image = Frame();
  EXPECT_NEAR(image.At(50, 100).r, 128, 2);
  EXPECT_EQ(image.At(50, 100).g, 0);

  DOFade(sprite, 0, 0.1f);
  FrameRunner::RunSeconds(0.2f);
  EXPECT_EQ(sprite.Alpha(), 0);
  EXPECT_EQ(Frame().At(50, 100), kBlack);

  sprite.SetAlpha(1);
  sprite.SetVisible(false);
  EXPECT_EQ(Frame().At(50, 100), kBlack);
  EXPECT_FALSE(SpriteRenderer::BoundsOfActiveSprites(sprite.GetObject()).has_value());
}

TEST_F(SpriteDraw, LinearFilteringBlendsStretchedPixels) {
  std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255};  // red | green
  auto picture = Picture::FromTexture(Texture::FromPixels(2, 1, std::move(px)), 1);
  SpriteRenderer& sprite = AddSprite("stretched", picture, {0, 0});
  sprite.SetSize({4, 1});  // 40 x 10 pixels
  const Pixel middle = Frame().At(50, 100);
  EXPECT_GT(middle.r, 60);
  EXPECT_GT(middle.g, 60);
}

TEST_F(SpriteDraw, PicturesDrawAgainAfterTheDisplayIsReopened) {
  AddSprite("red", Solid({1, 0, 0}), {0, 0});
  EXPECT_EQ(Frame().At(50, 100), kRed);
  Display::Shutdown();
  DisplayOptions options;
  options.headless = true;
  options.width = 100;
  options.height = 200;
  ASSERT_TRUE(Display::Init(options));
  EXPECT_EQ(Frame().At(50, 100), kRed);  // uploaded again for the new renderer
}

TEST_F(SpriteDraw, BoundsUnionCoversEveryShownSpriteBelowAnObject) {
  Object& root = GetWorld().CreateObject("root");
  auto place = [&](Vec3 p) -> SpriteRenderer& {
    SpriteRenderer& s = AddSprite("part", Solid({1, 1, 1}), p);  // 1 x 1 unit
    s.GetObject().SetParent(&root);
    return s;
  };
  place({0, 0});
  place({3, 1});
  place({-10, 0}).GetObject().SetActive(false);  // inactive: left out
  place({10, 0}).SetVisible(false);               // hidden: left out
  SpriteRenderer& tall = place({0, -4});
  tall.SetDrawMode(SpriteDrawMode::Sliced);
  tall.SetSize({1, 3});
  const auto bounds = SpriteRenderer::BoundsOfActiveSprites(root);
  ASSERT_TRUE(bounds.has_value());
  EXPECT_NEAR(bounds->Min().x, -0.5f, 1e-5f);
  EXPECT_NEAR(bounds->Max().x, 3.5f, 1e-5f);
  EXPECT_NEAR(bounds->Min().y, -5.5f, 1e-5f);
  EXPECT_NEAR(bounds->Max().y, 1.5f, 1e-5f);

  tall.GetTransform().SetRotation(90);  // now 3 wide and 1 high
  EXPECT_NEAR(tall.WorldBounds().extents.x, 1.5f, 1e-5f);
  EXPECT_NEAR(tall.WorldBounds().extents.y, 0.5f, 1e-5f);
}

// Screen-space drawables used to check the overlay layer and clipping.
class ScreenFill : public Drawable {
 public:
  ScreenFill(Color color, int order, std::vector<ScreenRect> clips = {})
      : color_(color), order_(order), clips_(std::move(clips)) {}
  DrawLayer Layer() const override { return DrawLayer::Overlay; }
  int DrawOrder() const override { return order_; }
  void Draw(RenderContext& context, const Camera&) override {
    for (const auto& clip : clips_) context.PushClip(clip);
    context.FillRect({0, 0, float(context.Width()), float(context.Height())}, color_);
    for (size_t i = 0; i < clips_.size(); ++i) context.PopClip();
  }

 private:
  Color color_;
  int order_;
  std::vector<ScreenRect> clips_;
};

TEST_F(SpriteDraw, OverlayIsDrawnAfterTheWorldAndClipsNest) {
  AddSprite("world", Solid({1, 0, 0}), {0, 0}, 1000);
  // Clipped to the intersection of two rectangles: x 40..60, y 90..110.
  GetWorld().CreateObject("ui").AddComponent<ScreenFill>(Color{0, 0, 1}, -1000,
                                                         std::vector<ScreenRect>{{40, 0, 60, 110}, {0, 90, 60, 200}});
  GetWorld().CreateObject("empty clip").AddComponent<ScreenFill>(Color{0, 1, 0}, 0, std::vector<ScreenRect>{{0, 0, 0, 0}});
  const Image image = Frame();
  EXPECT_EQ(image.At(50, 100), kBlue);
  EXPECT_EQ(image.At(47, 95), kBlue);
  EXPECT_EQ(image.At(50, 85), kBlack);   // outside the second clip
  EXPECT_EQ(image.At(65, 100), kBlack);  // outside the first clip (the sprite ends at 55)
  EXPECT_EQ(image.At(35, 100), kBlack);
  EXPECT_EQ(image.At(0, 0), kBlack);     // the empty clip hid everything
}

}  // namespace
}  // namespace eng::test
