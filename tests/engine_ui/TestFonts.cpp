// The text tests draw sample sentences in every script the engine supports, which the game's
// own texts may not hold: they read fonts cut from their own texts (built beside the assets).
#include <gtest/gtest.h>

#include "engine/present/ui/UIFonts.h"

namespace {

class TestFonts : public ::testing::Environment {
 public:
  void SetUp() override { eng::UIFonts::SetFontDir(TUBESORT_TEST_FONT_DIR); }
};

const auto* const kTestFonts = ::testing::AddGlobalTestEnvironment(new TestFonts);

}  // namespace
