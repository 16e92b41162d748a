#pragma once
// The real game with every outside service faked; the fakes go with the test.
#include <optional>

#include "GameFixture.h"
#include "doubles/FakeServices.h"

namespace testing_game {

class FakedGameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    fakes_.emplace(doubles::FakeServices::Install());
  }
  void TearDown() override {
    GameTest::TearDown();
    fakes_.reset();
  }

  std::optional<doubles::FakeServices> fakes_;
};

}  // namespace testing_game
