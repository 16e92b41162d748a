/*
 * Checks that an orthographic camera is moved and zoomed until a measured board and its margins
 * are in view. The fixture puts a camera and the fitting component on one object, feeds it bounds
 * from the board member and notes the engine time of each measurement in fitTimes. Tests request a
 * fit, run whole frames, then compare the camera with hand-worked numbers and count the
 * measurements. The last test does without the fixture's provider and runs tubes, grid and camera
 * together.
 */
#include <optional>
#include <string>
#include <vector>

#include "LayoutFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TransformTweens.h"
#include "engine/present/Camera.h"
#include "gameplay/TubeContainer.h"
#include "gameplay/camera/CameraCoverBounds.h"
#include "gameplay/grid/TubeGrid.h"

using namespace testing_layout;
using nCamera::CameraCoverBounds;

namespace {

// The fit works in x and y and has to leave this z alone, which ExpectCamera checks.
constexpr float kCameraDepth = -10;

class CameraFitTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    MakeCamera();
  }
  // Opening a display resets the engine, so camera and cover point into the discarded world until
  // MakeCamera replaces them. Clearing fitTimes lets a loop count the measurements of its own
  // case.
  void Reopen(int width, int height) {
    OpenDisplay(width, height);
    fitTimes.clear();
    MakeCamera();
  }
  void MakeCamera() {
    eng::Object& object = eng::GetWorld().CreateObject("GameCamera");
    object.GetTransform().SetPosition({0, 0, kCameraDepth});
    camera = &object.AddComponent<eng::Camera>();
    camera->SetOrthographicSize(5);
    cover = &object.AddComponent<CameraCoverBounds>();
    // The provider reads board when it is called, not when it is set, so a test may change or
    // empty the board after SetUp. A measurement is noted even when there is no board to return.
    cover->boundsProvider = [this] {
      fitTimes.push_back(eng::Time::TimeSinceStart());
      return board;
    };
  }
  void ExpectCamera(eng::Vec3 position, float halfHeight) {
    EXPECT_NEAR(camera->OrthographicSize(), halfHeight, 1e-3f);
    const eng::Vec3 at = camera->GetTransform().Position();
    EXPECT_NEAR(at.x, position.x, 1e-3f);
    EXPECT_NEAR(at.y, position.y, 1e-3f);
    EXPECT_FLOAT_EQ(at.z, position.z);
  }

  eng::Camera* camera = nullptr;
  CameraCoverBounds* cover = nullptr;
  // Centre and half-extents: this board reaches from -2 to 4 across and from 0 to 4 up.
  std::optional<eng::Bounds> board = eng::Bounds{{1, 2, 0}, {3, 2, 0}};
  std::vector<double> fitTimes;  // when the board was measured
};

struct FitCase {
  std::string name;
  int width, height;
  eng::Bounds board;
  float halfHeight;  // expected orthographic half-height after the fit
};

// The half-height is the largest of three: the board's half-height with margins, its half-width
// with margins divided by the aspect, and 12. The small board needs 2 x 1.2 = 2.4 for its height
// and 3 x 1.05 / 0.5625 = 5.6 for its width, so 12 stands. The tall one needs 15 x 1.2 = 18.
TEST_F(CameraFitTest, FitsHeightOrWidthAtEachAspectAndKeepsTheMinimum) {
  // Margins 0.05 of the half-width on each side, 0.2 of the half-height above and below.
  const std::vector<FitCase> cases = {
      {"small board keeps 12", 540, 960, {{1, 2, 0}, {3, 2, 0}}, 12},
      {"wide board, portrait: 21 / (9/16)", 540, 960, {{1, 2, 0}, {20, 3, 0}}, 21.0f / (540.0f / 960.0f)},
      {"wide board, landscape: 42 / (16/9)", 1920, 1080, {{1, 2, 0}, {40, 3, 0}}, 42.0f / (1920.0f / 1080.0f)},
      {"tall board: height 36", 540, 960, {{1, 2, 0}, {2, 15, 0}}, 18},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    Reopen(c.width, c.height);
    board = c.board;
    cover->QueueAdjustCamera();
    eng::FrameRunner::RunSeconds(1);
    ASSERT_EQ(fitTimes.size(), 1u);
    ExpectCamera({c.board.center.x, c.board.center.y, kCameraDepth}, c.halfHeight);
    EXPECT_FALSE(cover->adjusting);
    EXPECT_FALSE(cover->dirty);
  }
}

// Margins are fractions of the half-extents 20 and 4: 0.1 x 20 adds 2 on the right and 0.5 x 4
// adds 2 above. The width grows from 40 to 42, a half-width of 21, and the centre moves by half of
// each added 2, to (1, 1).
TEST_F(CameraFitTest, UnequalMarginsShiftTheViewTowardsTheLargerOne) {
  board = eng::Bounds{{0, 0, 0}, {20, 4, 0}};
  cover->extentTop = 0.5f;  // 2 units above
  cover->extentBot = 0;
  cover->extentLeft = 0;
  cover->extentRight = 0.1f;  // 2 units on the right
  cover->QueueAdjustCamera();
  eng::FrameRunner::RunSeconds(1);
  ExpectCamera({1, 1, kCameraDepth}, 21.0f / (540.0f / 960.0f));
}

TEST_F(CameraFitTest, FitMeasuresAFrameLaterAndReplacesRunningCameraTweens) {
  // These tweens would run for 5 seconds towards (50, 50) and size 40. Had the fit left them
  // running, they would still be moving the camera at the last check, about 1.6 seconds after the
  // fit.
  eng::DOMove(camera->GetTransform(), {50, 50, kCameraDepth}, 5);
  eng::DOOrthoSize(*camera, 40, 5);
  eng::FrameRunner::Run(1);
  cover->QueueAdjustCamera();
  eng::FrameRunner::Run(1);
  EXPECT_TRUE(fitTimes.empty()) << "the fit waits one frame for the board to settle";
  EXPECT_FALSE(cover->dirty);
  eng::FrameRunner::Run(1);
  EXPECT_EQ(fitTimes.size(), 1u);
  EXPECT_FALSE(cover->adjusting) << "free again at once, while the camera still moves";

  eng::FrameRunner::RunSeconds(0.6f);
  ExpectCamera({1, 2, kCameraDepth}, 12);
  eng::FrameRunner::RunSeconds(1);
  ExpectCamera({1, 2, kCameraDepth}, 12);
}

TEST_F(CameraFitTest, ManyRequestsInOneFrameMakeOneFit) {
  cover->QueueAdjustCamera();
  cover->QueueAdjustCamera();
  eng::FrameRunner::RunSeconds(1);
  EXPECT_EQ(fitTimes.size(), 1u);
}

TEST_F(CameraFitTest, BothLayoutEventsRequestAFitUntilTheCameraIsGone) {
  eng::FrameRunner::Run(1);  // started: listening
  nEvent::EventAnimateGridDone::Trigger();
  eng::FrameRunner::Run(3);
  EXPECT_EQ(fitTimes.size(), 1u);
  eng::LogCapture log;
  nEvent::EventAnimateTubeSizeDone::Trigger();
  EXPECT_EQ(log.Count("Trigger Animate Tube Size Done"), 1u);
  eng::FrameRunner::Run(3);
  EXPECT_EQ(fitTimes.size(), 2u);

  const size_t gridHandlers = nEvent::EventAnimateGridDone::HandlerCount();
  // cover and camera dangle once the next frame has run; the checks after it rely on fitTimes,
  // which belongs to the fixture.
  eng::GetWorld().Destroy(cover->GetObject());
  eng::FrameRunner::Run(1);
  EXPECT_EQ(nEvent::EventAnimateGridDone::HandlerCount(), gridHandlers - 1);
  nEvent::EventAnimateGridDone::Trigger();  // nobody left to call
  nEvent::EventAnimateTubeSizeDone::Trigger();
  eng::FrameRunner::Run(3);
  EXPECT_EQ(fitTimes.size(), 2u);
}

TEST_F(CameraFitTest, SequenceFitsFiveTimesFifthsOfASecondApart) {
  cover->SequenceAdjustCamera();
  eng::FrameRunner::RunSeconds(2);
  ASSERT_EQ(fitTimes.size(), 5u);
  // A wait of 0.2 s can end only on a frame, so the tolerance is one and a half frames at 60 a
  // second.
  for (size_t i = 1; i < fitTimes.size(); ++i)
    EXPECT_NEAR(fitTimes[i] - fitTimes[i - 1], 0.2, 1.5 / 60) << "fit " << i;
  ExpectCamera({1, 2, kCameraDepth}, 12);
}

TEST_F(CameraFitTest, NoBoardToMeasureLeavesTheCameraAlone) {
  board.reset();
  eng::LogCapture log;
  cover->AdjustCamera();
  eng::FrameRunner::RunSeconds(1);
  EXPECT_EQ(log.CountLevel(eng::LogLevel::Warning), 1u);
  ExpectCamera({0, 0, kCameraDepth}, 5);
  EXPECT_FALSE(cover->adjusting);
}

// The whole chain of a level: the container sizes tubes, the grid lays them out, the camera
// follows through the sequence and later through the grid's done event alone.
TEST_F(LayoutTest, BoardLayoutAndCameraFitTogether) {
  eng::Object& cameraObject = eng::GetWorld().CreateObject("GameCamera");
  cameraObject.GetTransform().SetPosition({0, 0, kCameraDepth});
  auto& camera = cameraObject.AddComponent<eng::Camera>();
  auto& cover = cameraObject.AddComponent<CameraCoverBounds>();

  eng::Object& containerObject = eng::GetWorld().CreateObject("TubeContainer");
  containerObject.GetTransform().SetPosition({0, -4, 0});
  nGameplay::TubeContainer::AddPool(containerObject, 20);
  auto& container = containerObject.AddComponent<nGameplay::TubeContainer>();
  auto& grid = containerObject.AddComponent<nGrid::TubeGrid>();
  // Has to be subscribed before SetUpTubeSize, or the container's request for a new layout would
  // reach nobody.
  container.onLayoutDirty.Subscribe([&grid] { grid.Reposition(); });
  EXPECT_EQ(grid.allChilds.size(), 20u);

  auto showsBoard = [&] {
    const eng::Bounds view = camera.ViewBounds(), tubes = container.GetTubesBounds().value();
    return view.Min().x <= tubes.Min().x && view.Max().x >= tubes.Max().x && view.Min().y <= tubes.Min().y &&
           view.Max().y >= tubes.Max().y;
  };

  container.SetUpTubeSize(std::vector<std::vector<int>>(7, std::vector<int>(8, 0)));
  cover.SequenceAdjustCamera();
  eng::FrameRunner::RunSeconds(2);
  EXPECT_FALSE(grid.IsAnimating);
  EXPECT_TRUE(showsBoard());
  EXPECT_NEAR(camera.GetTransform().Position().x, containerObject.GetTransform().Position().x, 1e-3f)
      << "centred on the board";

  EXPECT_FLOAT_EQ(camera.OrthographicSize(), 12) << "one row of seven fits the smallest view";

  // An eighth tube of room splits the board in two rows of four, the second 3 + 8 below the
  // first: the layout alone brings the camera along, zoomed out for the board of about 21 units
  // (half-height about 1.2 x 10.55 with the margins).
  for (int i = 0; i < 4; ++i) container.AddNewPriceTube();
  eng::FrameRunner::RunSeconds(2);
  EXPECT_TRUE(showsBoard());
  EXPECT_GT(camera.OrthographicSize(), 12.5f);
}

}  // namespace
