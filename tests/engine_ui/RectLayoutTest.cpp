/*
 * Checks where UI rectangles end up, by building them through the fixture on windows of a known
 * size and comparing them with values worked out by hand. Two spaces are in play: CanvasRect is in
 * canvas units with y up from the lower-left corner, ScreenRect is in pixels with y down, and the
 * canvas scale links them. The plain rectangle tests measure straight after a setter or a resize,
 * while the layout group tests call UpdateLayout first, because the groups place their children in
 * that pass.
 */
#include <cmath>

#include "UIFixture.h"
#include "engine/present/ui/UILayout.h"

namespace eng::test {
namespace {

class RectLayout : public UIFixture {};

// Screen rectangles (pixels, y down) of the same elements on a 540 x 960 window (scale 0.5,
// canvas 1080 x 1920 units) and on a 600 x 800 window (scale 600/1080, canvas 1080 x 1440).
struct RectCase {
  const char* name;
  // Anchors and pivot are fractions, position and sizeDelta are canvas units. On a stretched axis
  // sizeDelta is added to the span between the anchors, so -60 across the full 1080 leaves a width
  // of 1020.
  Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
  Rect on540x960, on600x800;
};

constexpr float k = 600.0f / 1080.0f;

// On the second window the expected y is 800 minus the rect's upper edge times k, since canvas y
// points up. The centred case has its middle at 1440 / 2 = 720 and is 100 high, so its upper edge
// is at 770.
const RectCase kCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
     {220, 455, 100, 50}, {440 * k, 800 - 770 * k, 200 * k, 100 * k}},
    {"top right corner, moved in", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {300, 150},
     {385, 10, 150, 75}, {770 * k, 800 - 1420 * k, 300 * k, 150 * k}},
    {"bottom left, pivot centre", {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 50}, {200, 100},
     {0, 910, 100, 50}, {0, 800 - 100 * k, 200 * k, 100 * k}},
    // Stretched: anchoredPosition/sizeDelta as set by offsets (20,30) and (-40,-50).
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-60, -80},
     {10, 25, 510, 920}, {20 * k, 800 - 1390 * k, 1020 * k, 1360 * k}},
    {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200},
     {0, 0, 540, 100}, {0, 0, 600, 200 * k}},
};

TEST_F(RectLayout, AnchorsPivotAndSizeGiveTheScreenRectOnTwoWindowSizes) {
  for (const RectCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // The previous case left the window at 600 x 800, so the first size has to be opened again.
    Open(540, 960);
    UIRect& rect = AddRect(c.name, {}, {}, {}, {});
    rect.SetAnchors(c.anchorMin, c.anchorMax);
    rect.SetPivot(c.pivot);
    rect.SetAnchoredPosition(c.position);
    rect.SetSizeDelta(c.sizeDelta);
    ExpectRectNear(rect.ScreenRect(), c.on540x960);
    // The rect is not touched between the two checks, so the second one holds only if ScreenRect
    // follows the new window size.
    ASSERT_TRUE(Display::Resize(600, 800));
    ExpectRectNear(rect.ScreenRect(), c.on600x800);
  }
}

TEST_F(RectLayout, OffsetsAndSizeSettersKeepTheOtherEdges) {
  UIRect& rect = AddRect("panel", {}, {}, {}, {});
  rect.Stretch();
  rect.SetOffsetMin({20, 30});
  rect.SetOffsetMax({-40, -50});
  ExpectRectNear(rect.CanvasRect(), {20, 30, 1020, 1840});
  EXPECT_EQ(rect.OffsetMin(), Vec2(20, 30));
  EXPECT_EQ(rect.OffsetMax(), Vec2(-40, -50));
  rect.SetSize({500, 600});  // about the pivot (centre)
  // The centre stays at (530, 950), which gives 530 - 250 = 280 and 950 - 300 = 650.
  ExpectRectNear(rect.CanvasRect(), {280, 650, 500, 600});
}

TEST_F(RectLayout, ChildrenArePlacedInTheirParentsRectangle) {
  UIRect& strip = AddRect("strip", {}, {}, {}, {});
  strip.SetAnchors({0, 0}, {1, 0});
  strip.SetPivot({0.5f, 0});
  strip.SetSizeDelta({0, 400});
  UIRect& child = AddRect("child", {0.25f, 0.5f}, {0, 0}, {0, 0}, {100, 100}, &strip.GetObject());
  // The strip covers {0, 0, 1080, 400}, so the anchor lands at 0.25 * 1080 = 270 and 0.5 * 400 =
  // 200.
  ExpectRectNear(child.CanvasRect(), {270, 200, 100, 100});
  // A plain object between them passes the strip's rectangle through.
  Object& holder = GetWorld().CreateObject("holder", &strip.GetObject());
  UIRect& deep = AddRect("deep", {1, 1}, {1, 1}, {0, 0}, {50, 50}, &holder);
  ExpectRectNear(deep.CanvasRect(), {1030, 350, 50, 50});
  // The holder has no UIRect, so the search for a parent rectangle has to go on past it.
  EXPECT_EQ(deep.ParentRect(), &strip);

  // Twelve levels, each inset by 10 units inside the one above.
  Object* parent = &canvas->GetObject();
  UIRect* inner = nullptr;
  for (int level = 0; level < 12; ++level) {
    inner = &AddRect("level", {}, {}, {}, {}, parent);
    inner->Stretch();
    inner->SetOffsetMin({10, 10});
    inner->SetOffsetMax({-10, -10});
    parent = &inner->GetObject();
  }
  ExpectRectNear(inner->CanvasRect(), {120, 120, 1080 - 240, 1920 - 240});
  ExpectRectNear(inner->ScreenRect(), {60, 60, 540 - 120, 960 - 120});
}

TEST_F(RectLayout, MatchingTheHeightOrABlendOnAWideWindow) {
  Open(1200, 960);
  EXPECT_NEAR(canvas->Scale(), 1200.0f / 1080.0f, 1e-5f);  // width matched
  canvas->SetMatchWidthOrHeight(1);
  EXPECT_NEAR(canvas->Scale(), 0.5f, 1e-5f);
  EXPECT_NEAR(canvas->Size().x, 2400, 0.01f);
  UIRect& centred = AddRect("centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  ExpectRectNear(centred.ScreenRect(), {550, 455, 100, 50});
  canvas->SetMatchWidthOrHeight(0.5f);  // geometric mean of both scales
  // sqrt(1.111 * 0.5) is about 0.745; a plain average would give 0.806, far outside the tolerance.
  EXPECT_NEAR(canvas->Scale(), std::sqrt(1200.0f / 1080.0f * 0.5f), 1e-4f);
}

TEST_F(RectLayout, ExpandKeepsTheWholeReferenceAreaOnScreenInEveryShape) {
  struct Case {
    int width, height;
    float scale;
  } cases[] = {{540, 960, 0.5f}, {1280, 720, 720.0f / 1920.0f}, {360, 1280, 360.0f / 1080.0f}};
  for (const Case& c : cases) {
    Open(c.width, c.height);
    canvas->SetExpand(true);
    // The smaller of the two scales wins: 1280 x 720 gives 1.185 by width and 0.375 by height, so
    // the canvas is 1920 units high and about 3413 wide.
    EXPECT_NEAR(canvas->Scale(), c.scale, 1e-5f) << c.width << "x" << c.height;
    EXPECT_GE(canvas->Size().x, 1080 - 0.01f);
    EXPECT_GE(canvas->Size().y, 1920 - 0.01f);
  }
}

TEST_F(RectLayout, TransformScaleAndRotationTurnTheRectAboutItsPivot) {
  UIRect& rect = AddRect("button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  rect.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  ExpectRectNear(rect.ScreenRect(), {245, 467.5f, 50, 25});
  rect.GetTransform().SetLocalScale({1, 1, 1});
  rect.GetTransform().SetLocalRotation(90);
  ExpectRectNear(rect.ScreenRect(), {245, 430, 50, 100});
  // Counter-clockwise: the rect's lower-left corner goes to the lower right on screen.
  const auto corners = rect.ScreenCorners();
  // Seen from the pivot with y up, this corner starts at (-50, -25) pixels and turns to (25, -50),
  // which is (270 + 25, 480 + 50) on screen.
  EXPECT_NEAR(corners[0].x, 295, 0.01f);
  EXPECT_NEAR(corners[0].y, 530, 0.01f);
  EXPECT_TRUE(rect.ContainsScreenPoint({270, 440}));
  EXPECT_FALSE(rect.ContainsScreenPoint({230, 480}));  // inside the unturned rect only
}

TEST_F(RectLayout, WorldPositionRoundTripsAndLinesUpElementsUnderDifferentParents) {
  UIRect& counter = AddRect("coin counter", {1, 1}, {1, 1}, {-20, -20}, {200, 80});
  Object& panel = AddRect("panel", {0, 0}, {0, 0}, {300, 300}, {400, 400}).GetObject();
  UIRect& coin = AddRect("coin", {0.2f, 0.7f}, {0.5f, 0.5f}, {13, -7}, {40, 40}, &panel);

  EXPECT_NEAR(camera->WorldToScreen(counter.WorldPosition()).x, counter.ScreenPosition().x, 1e-3f);
  coin.SetWorldPosition(counter.WorldPosition());
  EXPECT_NEAR(coin.ScreenPosition().x, counter.ScreenPosition().x, 1e-3f);
  EXPECT_NEAR(coin.ScreenPosition().y, counter.ScreenPosition().y, 1e-3f);

  // World effects line up with the UI: a world point maps onto the element placed there.
  coin.SetWorldPosition({2, 3, 0});
  // A world unit is 48 pixels on this window and world y points up, so (2, 3) lands on pixel (366,
  // 336).
  EXPECT_NEAR(coin.ScreenPosition().x, 270 + 2 * 48, 1e-3f);
  EXPECT_NEAR(coin.ScreenPosition().y, 480 - 3 * 48, 1e-3f);
  EXPECT_NEAR(coin.WorldPosition().x, 2, 1e-4f);
  EXPECT_NEAR(coin.WorldPosition().y, 3, 1e-4f);
}

class Layouts : public UIFixture {
 protected:
  UIRect& Group(Vec2 size) { return AddRect("group", {0, 1}, {0, 1}, {0, 0}, size); }
  // Where a child ended up, relative to the group's upper-left corner (y down).
  static Rect FromTopLeft(const UIRect& child, const UIRect& group) {
    // Canvas y points up, so the distance down is the group's upper edge minus the child's. The
    // group's present height is read here, which keeps the result right after fitHeightToContent
    // has changed it.
    const Rect c = child.CanvasRect(), g = group.CanvasRect();
    return {c.x - g.x, (g.y + g.h) - (c.y + c.h), c.w, c.h};
  }
};

TEST_F(Layouts, VerticalLayoutStacksActiveChildrenWithPaddingAndSpacing) {
  UIRect& group = Group({500, 1000});
  auto& layout = group.GetObject().AddComponent<UIVerticalLayout>();
  // The order is left, right, top, bottom: children get 500 - 20 - 30 = 450 units of width and
  // start 10 below the top.
  layout.padding = {20, 30, 10, 5};
  layout.spacing = 5;
  layout.fitHeightToContent = true;
  UIRect& a = AddRect("a", {}, {}, {}, {10, 100}, &group.GetObject());
  UIRect& hidden = AddRect("hidden", {}, {}, {}, {10, 999}, &group.GetObject());
  hidden.GetObject().SetActive(false);
  UIRect& b = AddRect("b", {}, {0.5f, 0.5f}, {}, {10, 50}, &group.GetObject());
  UIRect& free = AddRect("free", {}, {}, {77, 77}, {10, 10}, &group.GetObject());
  free.SetIgnoreLayout(true);
  UIRect& c = AddRect("c", {}, {1, 0}, {}, {10, 80}, &group.GetObject());
  canvas->UpdateLayout();

  ExpectRectNear(FromTopLeft(a, group), {20, 10, 450, 100});
  // 10 + 100 + 5 = 115, so the hidden child adds neither its height nor a gap.
  ExpectRectNear(FromTopLeft(b, group), {20, 115, 450, 50});  // pivots do not matter
  ExpectRectNear(FromTopLeft(c, group), {20, 170, 450, 80});
  EXPECT_NEAR(group.Size().y, 10 + 100 + 5 + 50 + 5 + 80 + 5, 1e-3f);
  EXPECT_EQ(free.AnchoredPosition(), Vec2(77, 77));

  layout.controlChildWidth = false;  // children keep the width they have
  layout.childAlignment = UIChildAlignment::UpperRight;
  // The first pass left this child 450 wide. With 10 it ends at the right padding, 500 - 30 = 470,
  // and starts at 460.
  a.SetWidth(10);
  canvas->UpdateLayout();
  ExpectRectNear(FromTopLeft(a, group), {460, 10, 10, 100});
}

TEST_F(Layouts, GridFillsRowsByTheColumnsThatFitAndAlignsTheBlock) {
  UIRect& group = Group({1000, 600});
  auto& grid = group.GetObject().AddComponent<UIGridLayout>();
  grid.padding = {15, 0, 10, 0};
  grid.cellSize = {200, 100};
  grid.spacing = {10, 20};
  std::vector<UIRect*> cells;
  for (int i = 0; i < 6; ++i) cells.push_back(&AddRect("cell", {}, {}, {}, {1, 1}, &group.GetObject()));
  canvas->UpdateLayout();
  // The 10 added back is the gap that the last column does not need; 995 / 210 is about 4.7 and is
  // rounded down.
  EXPECT_EQ(grid.Columns(), 4);  // (1000 - 15 + 10) / 210
  ExpectRectNear(FromTopLeft(*cells[0], group), {15, 10, 200, 100});
  ExpectRectNear(FromTopLeft(*cells[3], group), {15 + 3 * 210, 10, 200, 100});
  ExpectRectNear(FromTopLeft(*cells[5], group), {15 + 210, 130, 200, 100});

  grid.columnCount = 3;
  grid.childAlignment = UIChildAlignment::UpperCenter;
  grid.fitHeightToContent = true;
  canvas->UpdateLayout();
  // 3 columns are 620 wide: centred in the 985 units right of the padding.
  ExpectRectNear(FromTopLeft(*cells[4], group), {15 + (985 - 620) / 2.0f + 210, 130, 200, 100});
  // Two rows of 100 and one gap of 20 make 220, so the group shrinks from 600 to 230.
  EXPECT_NEAR(group.Size().y, 10 + 220, 1e-3f);
}

}  // namespace
}  // namespace eng::test
