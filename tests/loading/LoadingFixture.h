#pragma once
// The real game opened on its loading screen (Open returns before the first frame), stepped
// frame by frame on the fixed clock, with every outside service faked.
#include <optional>

#include "app/game/Boot.h"
#include "doubles/FakeServices.h"
#include "tests/game/GameFixture.h"
#include "ui/loading/LoadUiAsync.h"

namespace testing_loading {

class LoadingTest : public testing_game::GameTest {
 protected:
  void TearDown() override {
    GameTest::TearDown();
    fakes_.reset();
  }
  // Boots the game and returns with the loading screen up, before its first frame.
  void StartLoading() {
    fakes_.reset();
    fakes_.emplace(doubles::FakeServices::Install());
    game::HeadlessOptions options;
    options.dataDir = dataDir_;
    options.quiet = true;
    options.waitUntilLoaded = false;
    game_ = std::make_unique<game::HeadlessGame>(options);
    ASSERT_TRUE(game_->Open());
    ASSERT_NE(screen(), nullptr);
  }
  nLoading::LoadUiAsync* screen() const { return nLoading::LoadUiAsync::gInstance; }
  void Step(int frames = 1) { game_->Step(frames); }
  // Steps until the game could take a tap; false when it takes longer than ten seconds.
  bool WaitUntilLoaded() { return game_->WaitUntilLoaded(600); }

  std::optional<doubles::FakeServices> fakes_;
};

}  // namespace testing_loading
