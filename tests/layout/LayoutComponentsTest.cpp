/*
 * Checks the small layout components that place objects or the camera by arithmetic: anchors on
 * the view's edges, grids, lines through an object, and a frame around pictures. Tests build the
 * objects, set the component's numbers, then run a frame or call the component directly. Children
 * start at a marker position, so comparing with it shows which ones were left alone. The
 * components differ in how they treat an inactive child, and the expected positions record that
 * difference.
 */
#include <string>
#include <vector>

#include "LayoutFixture.h"
#include "engine/core/Log.h"
#include "engine/present/Camera.h"
#include "engine/present/Picture.h"
#include "engine/present/SpriteRenderer.h"
#include "engine/present/Texture.h"
#include "gameplay/grid/AnchorPointWorldSpace.h"
#include "gameplay/grid/CustomGrid.h"
#include "gameplay/grid/GridManager.h"
#include "gameplay/grid/SpriteRendererBounds.h"

using namespace testing_layout;

namespace {

class LayoutComponentsTest : public LayoutTest {
 protected:
  // A parent at `at` with `count` children, each starting at local (9, 9, 0); the listed ones inactive.
  eng::Object& Parent(eng::Vec3 at, int count, std::vector<int> inactive = {}) {
    eng::Object& parent = eng::GetWorld().CreateObject("Parent");
    parent.GetTransform().SetPosition(at);
    for (int i = 0; i < count; ++i) {
      eng::Object& child = eng::GetWorld().CreateObject("Child" + std::to_string(i), &parent);
      child.GetTransform().SetLocalPosition(kUntouched);
    }
    // The indexes count all the children, inactive ones included, and so do those passed to Local
    // and World.
    for (int i : inactive) parent.Child(size_t(i))->SetActive(false);
    return parent;
  }
  static eng::Vec3 Local(const eng::Object& parent, size_t i) { return parent.Child(i)->GetTransform().LocalPosition(); }
  static eng::Vec3 World(const eng::Object& parent, size_t i) { return parent.Child(i)->GetTransform().Position(); }
  eng::Camera& MakeCamera(eng::Vec3 at, float halfHeight) {
    eng::Object& object = eng::GetWorld().CreateObject("Camera");
    object.GetTransform().SetPosition(at);
    auto& camera = object.AddComponent<eng::Camera>();
    camera.SetOrthographicSize(halfHeight);
    return camera;
  }
  // A picture one world unit square, pivot at its centre.
  static eng::PicturePtr UnitSquare() {
    // 10 x 10 pixels of four bytes make 400 bytes; at 10 pixels to the unit the picture is one
    // unit wide.
    return eng::Picture::FromTexture(eng::Texture::FromPixels(10, 10, std::vector<uint8_t>(400, 255)), 10);
  }

  // Differs from all the cell positions the tests expect, so a child still standing here was not
  // placed.
  static constexpr eng::Vec3 kUntouched{9, 9, 0};
};

TEST_F(LayoutComponentsTest, AnchorsToEachPointOfTheViewAtDepthZero) {
  // 540 x 960 with a half-height of 8: the view runs from -3.5 to 5.5 across and -6 to 10 up.
  eng::Camera& camera = MakeCamera({1, 2, -10}, 8);
  using Type = nGrid::AnchorPointWorldSpace::AnchorType;
  struct Case {
    Type type;
    eng::Vec3 point;
  };
  const Case cases[] = {{Type::TopLeft, {-3.5f, 10, 0}}, {Type::Top, {1, 10, 0}},    {Type::TopRight, {5.5f, 10, 0}},
                        {Type::Left, {-3.5f, 2, 0}},     {Type::Center, {1, 2, 0}},  {Type::Right, {5.5f, 2, 0}},
                        {Type::BotLeft, {-3.5f, -6, 0}}, {Type::Bot, {1, -6, 0}},    {Type::BotRight, {5.5f, -6, 0}}};
  std::vector<nGrid::AnchorPointWorldSpace*> anchors;
  for (const Case& c : cases) {
    eng::Object& object = eng::GetWorld().CreateObject("Anchor");
    // Starts at depth 4 so that the z of 0 checked below has to come from the anchoring.
    object.GetTransform().SetPosition({0, 0, 4});
    auto& anchor = object.AddComponent<nGrid::AnchorPointWorldSpace>();
    anchor.anchorType = c.type;
    anchors.push_back(&anchor);
  }
  eng::FrameRunner::Run(1);  // anchored when they start
  for (size_t i = 0; i < anchors.size(); ++i) {
    SCOPED_TRACE(i);
    const eng::Vec3 at = anchors[i]->GetTransform().Position();
    EXPECT_NEAR(at.x, cases[i].point.x, 1e-4f);
    EXPECT_NEAR(at.y, cases[i].point.y, 1e-4f);
    EXPECT_EQ(at.z, 0);
  }

  // The half-width of the view is 8 x 540 / 960 = 4.5, so a camera at x = 11 has its left edge at
  // 6.5. The z of 0 and the y stay as they were.
  camera.GetTransform().SetPosition({11, 2, -10});
  anchors[0]->Anchor();
  EXPECT_NEAR(anchors[0]->GetTransform().Position().x, 6.5f, 1e-4f) << "re-anchoring follows the camera";

  // A camera on an inactive object does not count as the main camera, so the anchor has no view to
  // measure and logs instead.
  camera.GetObject().SetActive(false);
  eng::LogCapture log;
  anchors[0]->Anchor();
  EXPECT_EQ(log.Count("Main camera not found!"), 1u);
}

// Child i takes column i % 3 and row i / 3 around the parent: x is (column - 1) x 2 and y is 1.5 -
// row x 3. Child 4, for example, is column 1 of row 1, at (0, -1.5). The inactive child 1 is not
// moved, but its cell (0, 1.5) stays reserved and the later children do not close up.
TEST_F(LayoutComponentsTest, CustomGridFillsItsCellsFromTheTopLeftEveryFrame) {
  // The parent stands at x = 10, so a grid that wrote world positions instead of local ones would
  // fail.
  eng::Object& parent = Parent({10, 0, 0}, 7, {1});
  auto& grid = parent.AddComponent<nGrid::CustomGrid>();
  grid.colCount = 3;
  grid.rowCount = 2;
  grid.spacing = {2, 3};
  eng::FrameRunner::Run(1);
  const eng::Vec3 expected[] = {{-2, 1.5f, 0}, kUntouched, {2, 1.5f, 0}, {-2, -1.5f, 0}, {0, -1.5f, 0}, {2, -1.5f, 0}};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Local(parent, i), expected[i]) << "child " << i;
  EXPECT_EQ(Local(parent, 6), kUntouched) << "beyond rows x columns";

  parent.Child(0)->GetTransform().SetLocalPosition({5, 5, 0});
  eng::FrameRunner::Run(1);
  EXPECT_EQ(Local(parent, 0), expected[0]) << "kept in place every frame";

  grid.rowCount = 0;  // no cells: nothing placed, nothing divided by zero
  parent.Child(0)->GetTransform().SetLocalPosition({5, 5, 0});
  eng::FrameRunner::Run(1);
  EXPECT_EQ(Local(parent, 0), eng::Vec3(5, 5, 0));
}

TEST_F(LayoutComponentsTest, CustomGridWithoutChildrenWarns) {
  eng::Object& parent = Parent({}, 0);
  eng::LogCapture log;
  parent.AddComponent<nGrid::CustomGrid>();
  eng::FrameRunner::Run(1);
  EXPECT_GE(log.Count("No child objects to arrange."), 1u);
  // All the records are warnings, so an empty parent is reported without an error.
  EXPECT_EQ(log.CountLevel(eng::LogLevel::Warning), log.Records().size());
}

TEST_F(LayoutComponentsTest, LinesThroughTheObjectForEachPivot) {
  struct Case {
    float pivot;
    float first;  // offset of the first active child from the object along the line
  };
  // Three active children, 1.8 apart across and 2 apart downwards.
  for (const Case c : {Case{0, 0}, Case{0.5f, -1}, Case{1, -2}, Case{3, -2}, Case{-1, 0}}) {
    SCOPED_TRACE(c.pivot);
    eng::Object& across = Parent({1, 2, 3}, 4, {2});
    auto& horizontal = across.AddComponent<nGrid::CustomGridHorizontal>();
    horizontal.pivotOffset = c.pivot;
    // Places the children at once: no frame runs before the positions are read.
    horizontal.Reposition();
    // Unlike CustomGrid, the lines close up over an inactive child: child 3 takes the third place,
    // k = 2, while child 2 keeps its marker.
    const size_t active[] = {0, 1, 3};
    for (size_t k = 0; k < 3; ++k) {
      const eng::Vec3 at = World(across, active[k]);
      EXPECT_NEAR(at.x, 1 + 1.8f * (c.first + float(k)), 1e-4f);
      EXPECT_EQ(at.y, 2);
      EXPECT_EQ(at.z, 3);
    }
    EXPECT_EQ(Local(across, 2), kUntouched);

    eng::Object& down = Parent({1, 2, 3}, 4, {2});
    auto& vertical = down.AddComponent<nGrid::CustomGridVertical>();
    vertical.pivotOffset = c.pivot;
    vertical.Reposition();
    for (size_t k = 0; k < 3; ++k) {
      const eng::Vec3 at = World(down, active[k]);
      EXPECT_EQ(at.x, 1);
      EXPECT_NEAR(at.y, 2 - 2 * (c.first + float(k)), 1e-4f);
      EXPECT_EQ(at.z, 3);
    }
  }
}

// The grid is 3 x 2 + 2 x 1 = 8 wide and 2 x 2 + 1 = 5 high, so the first centre is -8 / 2 + 1 =
// -3 across and -5 / 2 + 1 = -1.5 up. Rows grow upwards here, the opposite of CustomGrid. The
// inactive child 4 goes to the parent's origin and its cell (0, 1.5) stays empty.
TEST_F(LayoutComponentsTest, GridManagerCentresEqualCellsAndParksInactiveChildren) {
  eng::Object& parent = Parent({4, 4, 0}, 7, {4});
  auto& grid = parent.AddComponent<nGrid::GridManager>();
  grid.rows = 2;
  grid.columns = 3;
  grid.spacing = {1, 1};
  grid.elementSize = {2, 2};
  eng::FrameRunner::Run(1);
  // Cells 3 apart; the whole grid is 8 x 5, so the first cell's centre is at (-3, -1.5).
  const eng::Vec3 expected[] = {{-3, -1.5f, 0}, {0, -1.5f, 0}, {3, -1.5f, 0}, {-3, 1.5f, 0}, {0, 0, 0}, {3, 1.5f, 0}};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Local(parent, i), expected[i]) << "child " << i;
  EXPECT_EQ(Local(parent, 6), kUntouched);
}

TEST_F(LayoutComponentsTest, SpriteRendererBoundsFramesTheListedPicturesEveryFrame) {
  eng::Camera& camera = MakeCamera({0, 0, -10}, 5);
  eng::Object& a = eng::GetWorld().CreateObject("A");
  eng::Object& b = eng::GetWorld().CreateObject("B");
  b.GetTransform().SetPosition({9, 3, 0});
  eng::Object& ignored = eng::GetWorld().CreateObject("NotListed");
  // Far enough to the left to pull the camera's centre away if unlisted pictures were counted.
  ignored.GetTransform().SetPosition({-50, 0, 0});
  ignored.AddComponent<eng::SpriteRenderer>(UnitSquare());
  auto& frame = eng::GetWorld().CreateObject("Frame").AddComponent<nGrid::SpriteRendererBounds>();
  frame.spriteRenderers = {&a.AddComponent<eng::SpriteRenderer>(UnitSquare()),
                           &b.AddComponent<eng::SpriteRenderer>(UnitSquare())};
  frame.extentsHorizontal = {2, 0};  // 2 more on the right
  frame.extentsVertical = {0, 1};    // 1 more at the bottom
  eng::FrameRunner::Run(1);
  // Pictures from (-0.5, -0.5) to (9.5, 3.5); with the extents to (11.5, 3.5) and (-0.5, -1.5):
  // 12 x 5 centred on (5.5, 1). The width decides: 6 / (9/16) + padding 1.
  EXPECT_NEAR(camera.OrthographicSize(), 6 / (540.0f / 960.0f) + 1, 1e-3f);
  EXPECT_NEAR(camera.GetTransform().Position().x, 5.5f, 1e-4f);
  EXPECT_NEAR(camera.GetTransform().Position().y, 1, 1e-4f);
  EXPECT_EQ(camera.GetTransform().Position().z, -10);

  // Picture A and the 2 extra units on the right remain, from -0.5 to 2.5, which puts the centre
  // at 1.
  eng::GetWorld().DestroyImmediate(b);  // a listed picture that is gone no longer counts
  eng::FrameRunner::Run(1);
  EXPECT_NEAR(camera.GetTransform().Position().x, 1, 1e-4f);

  camera.GetObject().SetActive(false);
  eng::LogCapture log;
  eng::FrameRunner::Run(1);
  EXPECT_EQ(log.Count("Main camera not found!"), 1u);
}

}  // namespace
