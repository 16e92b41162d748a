// Booster events as the board sends them: an undo and an added tube, through the gameplay
// controller and the undo manager, after the sender has become ready.
#include <optional>
#include <string>
#include <vector>

#include "../gameplay/BoardFixture.h"
#include "doubles/FakeServices.h"
#include "framework/host/Static.h"
#include "tracking/analytics/FirebaseTracking.h"

using Vantor::Tracking::FirebaseTracking;

namespace {

// The fixture joins two setups: the board's own, and the fakes, sender and tracking state that the
// booster events need. The board is set up first and the startup events are cleared last, so a
// test sees just what its moves send.
class BoosterThroughBoardTest : public testing_board::BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    Vantor::Static::Reset();
    FirebaseTracking::ResetState();
    fakes_.emplace(doubles::FakeServices::Install());
    eng::GetWorld().CreateObject("tracking").AddComponent<FirebaseTracking>();
    Vantor::Static::IsFirebaseReady = true;
    eng::FrameRunner::Run(1);
    fakes_->analytics->events.clear();
  }
  // The board is torn down while the fakes are still installed, and the tracking state is reset
  // after them.
  void TearDown() override {
    BoardTest::TearDown();
    fakes_.reset();
    FirebaseTracking::ResetState();
    Vantor::Static::Reset();
  }
  // Checks currency and action on each booster event as it collects the product ids, in sending
  // order.
  std::vector<std::string> BoosterProducts() const {
    std::vector<std::string> products;
    for (const auto& event : fakes_->analytics->Named("booster")) {
      EXPECT_EQ(event.Parameter("currency"), "_none");
      EXPECT_EQ(event.Parameter("action_name"), "_in");
      products.push_back(event.Parameter("product_id"));
    }
    return products;
  }
  std::optional<doubles::FakeServices> fakes_;
};

TEST_F(BoosterThroughBoardTest, AnUndoAndAnAddedTubeEachSendTheirBoosterEvent) {
  // The undo needs a move to take back, so tube 0 is first poured into the empty tube 1.
  Build({{2, 2, 1, 1}, {0, 0, 0, 0}, {0, 1, 1, 2}});
  Tap(0);
  eng::FrameRunner::Run(12);
  Tap(1);
  Settle(1.0f);
  nUndoSystem::UndoManager::Undo();
  Settle(1.0f);
  controller_->IncreaseTube();
  Settle(1.0f);
  EXPECT_EQ(BoosterProducts(), (std::vector<std::string>{"_rollback", "_morepillar"}));
}

}  // namespace
