/*
 * Tests how UI images turn into triangles and then into pixels. The ImageMesh tests call
 * BuildImageMesh directly and judge the result by area, centre, vertex positions and texture
 * coordinates, so they do not depend on the order of triangles except where the last tile is
 * looked up. The ImageDraw tests build a small scene through UIFixture, take a shot with Frame and
 * read single pixels or count them. In those scenes one UI unit is half a pixel and (270, 480) is
 * the centre of the view.
 */
#include <cmath>

#include "UIFixture.h"
#include "engine/present/SpriteRenderer.h"
#include "engine/present/ui/CanvasGroup.h"
#include "engine/present/ui/UIImageMesh.h"

namespace eng::test {
namespace {

// The mesh is a plain list with three vertices per triangle. Each triangle's centre, (a + b + c) /
// 3, is weighted by its area w, and fabs makes the winding irrelevant. A mesh without area gives
// {0, 0} instead of a division by zero.
Vec2 Centroid(const std::vector<MeshVertex>& mesh) {
  Vec2 sum{0, 0};
  float area = 0;
  for (size_t t = 0; t + 2 < mesh.size(); t += 3) {
    const Vec2 a = mesh[t].position, b = mesh[t + 1].position, c = mesh[t + 2].position;
    const float w = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    sum += (a + b + c) * (w / 3);
    area += w;
  }
  return area > 0 ? sum / area : Vec2{};
}

struct FillCase {
  const char* name;
  FillMethod method;
  FillOrigin origin;
  bool clockwise;
  float amount;
  float expectedShare;
  // The y axis points up here: a fill from the bottom has its centre at negative y.
  Vec2 centroidSide;  // sign of the covered part's centre relative to the rect's centre (0: any)
};

// Radial amounts are whole quarters. By symmetry each quarter turn covers a quarter of the rect,
// however wide it is, so the expected share equals the amount. Clockwise from the bottom leads to
// the left side first, hence {-1, 0} for a half.
const FillCase kFills[] = {
    {"horizontal from the left, half", FillMethod::Horizontal, FillOrigin::Left, true, 0.5f, 0.5f, {-1, 0}},
    {"horizontal from the right, quarter", FillMethod::Horizontal, FillOrigin::Right, true, 0.25f, 0.25f, {1, 0}},
    {"vertical from the bottom, half", FillMethod::Vertical, FillOrigin::Bottom, true, 0.5f, 0.5f, {0, -1}},
    {"vertical from the top, 0.7", FillMethod::Vertical, FillOrigin::Top, true, 0.7f, 0.7f, {0, 1}},
    {"radial from the bottom clockwise, half", FillMethod::Radial360, FillOrigin::Bottom, true, 0.5f, 0.5f, {-1, 0}},
    {"radial from the bottom anticlockwise, half", FillMethod::Radial360, FillOrigin::Bottom, false, 0.5f, 0.5f, {1, 0}},
    {"radial from the top clockwise, quarter", FillMethod::Radial360, FillOrigin::Top, true, 0.25f, 0.25f, {1, 1}},
    {"radial from the left clockwise, three quarters", FillMethod::Radial360, FillOrigin::Left, true, 0.75f, 0.75f, {0, 0}},
    {"radial, nothing", FillMethod::Radial360, FillOrigin::Bottom, true, 0, 0, {0, 0}},
    {"radial, everything", FillMethod::Radial360, FillOrigin::Right, true, 1, 1, {0, 0}},
};

TEST(ImageMesh, FilledImagesCoverTheirShareOnTheRightSide) {
  // Centred on the origin, so the sign of the centroid alone tells the side.
  const Rect rect{-100, -50, 200, 100};  // a wide rect: radial halves are still halves
  for (const FillCase& c : kFills) {
    SCOPED_TRACE(c.name);
    ImageShape shape;
    shape.type = ImageType::Filled;
    shape.fillMethod = c.method;
    shape.fillOrigin = c.origin;
    shape.fillClockwise = c.clockwise;
    shape.fillAmount = c.amount;
    const auto mesh = BuildImageMesh(shape, rect);
    // One square unit of tolerance on a rect of 20000.
    EXPECT_NEAR(MeshArea(mesh), c.expectedShare * rect.w * rect.h, 1.0f);
    const Vec2 centre = Centroid(mesh);
    if (c.centroidSide.x != 0) {
      EXPECT_GT(centre.x * c.centroidSide.x, 1.0f);
    }
    if (c.centroidSide.y != 0) {
      EXPECT_GT(centre.y * c.centroidSide.y, 1.0f);
    }
    // Texture coordinates follow the positions (simple picture over the whole rect).
    for (const MeshVertex& v : mesh) {
      EXPECT_NEAR(v.uv.x, (v.position.x - rect.x) / rect.w, 1e-4f);
      // v runs against y: the bottom edge at y = -50 has v = 1 and the top edge at y = 50 has v =
      // 0.
      EXPECT_NEAR(v.uv.y, 1 - (v.position.y - rect.y) / rect.h, 1e-4f);
    }
  }
}

TEST(ImageMesh, SlicedBordersKeepTheirSizeUntilTheRectIsTooSmall) {
  ImageShape shape;
  shape.type = ImageType::Sliced;
  shape.sourcePixels = {30, 30};
  shape.border = {10, 10, 10, 10};
  shape.unitsPerPixel = 2;  // borders of 20 units
  // Collects the distinct x positions in ascending order, which are the column edges. Duplicates
  // are found by exact comparison, so neighbouring cells must share identical edge values.
  auto xsOf = [](const std::vector<MeshVertex>& mesh) {
    std::vector<float> xs;
    for (const auto& v : mesh)
      if (std::find(xs.begin(), xs.end(), v.position.x) == xs.end()) xs.push_back(v.position.x);
    std::sort(xs.begin(), xs.end());
    return xs;
  };
  const auto wide = BuildImageMesh(shape, {0, 0, 300, 100});
  // Three by three cells of two triangles each.
  EXPECT_EQ(wide.size(), 9u * 6u);
  EXPECT_EQ(xsOf(wide), (std::vector<float>{0, 20, 280, 300}));
  EXPECT_NEAR(MeshArea(wide), 300 * 100, 0.01f);
  // Two borders of 20 need 40 units but only 30 are there, so each is scaled by 30 / 40 to 15 and
  // no middle column remains.
  EXPECT_EQ(xsOf(BuildImageMesh(shape, {0, 0, 30, 100})), (std::vector<float>{0, 15, 30}));  // shrunk evenly
  shape.fillCenter = false;
  // Without the centre, a hole of (300 - 40) x (100 - 40) = 260 x 60 is left.
  EXPECT_NEAR(MeshArea(BuildImageMesh(shape, {0, 0, 300, 100})), 300 * 100 - 260 * 60, 0.01f);
}

TEST(ImageMesh, TiledRepeatsAtNativeSizeAndCropsTheLastTile) {
  ImageShape shape;
  shape.type = ImageType::Tiled;
  shape.sourcePixels = {10, 10};
  const auto mesh = BuildImageMesh(shape, {0, 0, 35, 10});
  // A width of 35 holds three whole tiles of 10 and one cut to 5, at six vertices each. The cut
  // tile comes last, as vertices 18 to 23.
  ASSERT_EQ(mesh.size(), 4u * 6u);
  float maxU = 0;
  for (size_t i = 18; i < 24; ++i) maxU = std::max(maxU, mesh[i].uv.x);
  EXPECT_NEAR(maxU, 0.5f, 1e-5f);  // half of the last tile shows
  // A huge area does not make millions of tiles.
  EXPECT_LE(BuildImageMesh(shape, {0, 0, 100000, 100000}).size(), size_t(kMaxImageTiles) * 6 * 2);
}

class ImageDraw : public UIFixture {
 protected:
  // Counts pixels whose red, green and blue each lie within the tolerance; alpha is not compared.
  // The area is cut down to whole pixels but not clipped to the shot, so it has to lie inside it.
  static size_t CountPixels(const Image& shot, const Rect& area, Pixel wanted, int tolerance = 4) {
    size_t n = 0;
    for (int y = int(area.y); y < int(area.y + area.h); ++y)
      for (int x = int(area.x); x < int(area.x + area.w); ++x) {
        const Pixel p = shot.At(x, y);
        n += std::abs(p.r - wanted.r) <= tolerance && std::abs(p.g - wanted.g) <= tolerance &&
             std::abs(p.b - wanted.b) <= tolerance;
      }
    return n;
  }
};

TEST_F(ImageDraw, AFilledImageAtHalfCoversHalfItsRectOnScreen) {
  for (FillMethod method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
    SCOPED_TRACE(int(method));
    Open(540, 960);
    UIImage& image = AddImage("bar", {0, 0}, {400, 200}, Color::White());
    image.SetPicture(Solid({1, 1, 1}));
    image.SetType(ImageType::Filled);
    image.SetFillMethod(method);
    image.SetFillOrigin(method == FillMethod::Vertical ? FillOrigin::Bottom : FillOrigin::Left);
    image.SetFillAmount(0.5f);
    const Image shot = Frame();
    const Rect onScreen = image.GetObject().GetComponent<UIRect>()->ScreenRect();  // 200 x 100 pixels
    // The wide tolerance still accepts edge pixels that are slightly off white. The count may then
    // miss the expected 10000 by 400, which is 2% of the whole rect.
    const size_t white = CountPixels(shot, onScreen, {255, 255, 255, 255}, 30);
    EXPECT_NEAR(double(white), 200.0 * 100.0 / 2, 200.0 * 100.0 * 0.02);
    if (method == FillMethod::Horizontal) {
      EXPECT_EQ(shot.At(int(onScreen.x) + 10, int(onScreen.y) + 50), (Pixel{255, 255, 255, 255}));
      EXPECT_EQ(shot.At(int(onScreen.x + onScreen.w) - 10, int(onScreen.y) + 50), (Pixel{0, 0, 0, 255}));
    }
  }
}

TEST_F(ImageDraw, ChildrenDrawOverParentsLaterSiblingsOverEarlierOnesAndAllOverTheWorld) {
  Object& world = GetWorld().CreateObject("world sprite");
  // Even a high draw order must not lift a world sprite above the UI.
  world.AddComponent<SpriteRenderer>(Solid({0, 0, 1})).SetDrawOrder(1000);
  world.GetTransform().SetLocalScale({400, 400, 1});  // 0.1 units across: now the whole view
  UIImage& parent = AddImage("parent", {0, 0}, {400, 400}, {1, 0, 0});
  AddImage("child", {0, 0}, {100, 100}, {0, 1, 0}, &parent.GetObject());
  AddImage("later sibling", {150, 0}, {200, 200}, {1, 1, 0});
  const Image shot = Frame();
  // In pixels the parent spans x from 170 to 370, the child 245 to 295 and the sibling 295 to 395.
  // So 200 meets only the parent, and 340 lies in both parent and sibling.
  EXPECT_EQ(shot.At(270, 480), (Pixel{0, 255, 0, 255}));    // child over parent
  EXPECT_EQ(shot.At(200, 480), (Pixel{255, 0, 0, 255}));    // parent over the world
  EXPECT_EQ(shot.At(340, 480), (Pixel{255, 255, 0, 255}));  // later sibling over the parent
  EXPECT_EQ(shot.At(20, 20), (Pixel{0, 0, 255, 255}));      // the world where no UI is
}

TEST_F(ImageDraw, CanvasGroupAlphaMultipliesDownTheTree) {
  Object& outer = AddRect("outer", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 600}).GetObject();
  outer.AddComponent<CanvasGroup>().SetAlpha(0.5f);
  AddImage("half", {-150, 0}, {200, 200}, Color::White(), &outer);
  Object& inner = AddRect("inner", {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 0}, {200, 200}, &outer).GetObject();
  inner.AddComponent<CanvasGroup>().SetAlpha(0.5f);
  AddImage("quarter", {0, 0}, {200, 200}, Color::White(), &inner);
  const Image shot = Frame();
  // White on black shows the alpha directly: 255 * 0.5 is about 128, and under both groups 255 *
  // 0.25 is about 64.
  EXPECT_NEAR(shot.At(195, 480).r, 128, 3);
  EXPECT_NEAR(shot.At(345, 480).r, 64, 3);
}

// The mask covers x from 220 to 320 and the image would reach from 120 to 420, so pixel 330 is
// black only if the clipping works.
TEST_F(ImageDraw, AMaskClipsItsChildren) {
  UIRect& viewport = AddRect("viewport", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
  viewport.GetObject().AddComponent<UIRectMask>();
  AddImage("wide", {0, 0}, {600, 100}, Color::White(), &viewport.GetObject());
  const Image shot = Frame();
  EXPECT_EQ(shot.At(270, 480).r, 255);
  EXPECT_EQ(shot.At(330, 480).r, 0);  // inside the image, outside the mask
}

}  // namespace
}  // namespace eng::test
