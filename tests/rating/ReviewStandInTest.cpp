// The stand-in of the store's review flow: what the services file's "review" section makes of
// it (unavailable, a sheet for the player to answer, a flow that closes by itself), its latency,
// one answer per sheet and one flow at a time.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/LocalServices.h"
#include "platform/ReviewPresenter.h"
#include "platform/ServicesFile.h"

namespace {

using platform::LocalReview;
using platform::LocalReviewOptions;
using platform::ReviewMode;
using platform::ReviewResult;
using platform::ReviewSheetAnswer;

// Keeps the sheet it was asked to draw; the test answers it.
class HeldSheets : public platform::ReviewPresenter {
 public:
  // Each entry is the answer callback of one sheet that was asked for, so the size counts the
  // sheets and a test can call the same entry more than once.
  std::vector<std::function<void(ReviewSheetAnswer, int)>> sheets;
  void PresentReviewSheet(std::function<void(ReviewSheetAnswer, int)> onAnswer) override { sheets.push_back(std::move(onAnswer)); }
};

class ReviewStandInTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::Engine::Reset(); }
  void TearDown() override {
    // The presenter is set through a free function and not on a LocalReview, so it is taken down
    // here rather than left for the next test.
    platform::SetReviewPresenter(nullptr);
    eng::Engine::Reset();
  }
};

// Each row makes its own sheets, review and results, so no row sees the flow of the one before.
// The first three rows end with one result and no sheet; the last ends with one sheet and no
// result, because nobody answers it.
TEST_F(ReviewStandInTest, AnswersAsItsOptionsSayAfterItsLatency) {
  struct Case {
    const char* what;
    LocalReviewOptions options;
    bool presenter;
    std::optional<ReviewResult> result;  // nullopt: waiting for the player
    const char* line;
  } cases[] = {
      {"not installed from the store", {.available = false}, true, ReviewResult::Unavailable,
       "In-app review unavailable: the game was not installed from the store"},
      {"closes by itself", {.answer = ReviewMode::Close}, true, ReviewResult::Completed, "In-app review closed by itself"},
      {"nothing draws the sheet", {}, false, ReviewResult::Completed, "In-app review would open here"},
      {"the sheet waits for the player", {}, true, std::nullopt, "In-app review sheet shown"},
  };
  for (const Case& c : cases) {
    auto sheets = std::make_shared<HeldSheets>();
    // The row without a presenter still has a HeldSheets, which is not installed, so the check for
    // no sheet further down holds for that row too.
    platform::SetReviewPresenter(c.presenter ? sheets : nullptr);
    LocalReview review(c.options);
    std::vector<ReviewResult> results;
    eng::LogCapture log;
    review.RequestReview([&results](ReviewResult r) { results.push_back(r); });
    // The rows leave the latency at its default, and the two runs bracket it: no result may come
    // by 0.25 s, and the outcome must be there by 0.35 s. Moving the default out of that range
    // breaks this test.
    eng::FrameRunner::RunSeconds(0.25f);
    EXPECT_TRUE(results.empty()) << c.what << ": nothing before its latency";
    EXPECT_TRUE(review.IsOpen()) << c.what;
    eng::FrameRunner::RunSeconds(0.1f);
    EXPECT_TRUE(log.ContainsFragment(c.line)) << c.what;
    if (c.result) {
      EXPECT_EQ(results, std::vector<ReviewResult>{*c.result}) << c.what;
      EXPECT_TRUE(sheets->sheets.empty()) << c.what << ": no sheet";
      EXPECT_FALSE(review.IsOpen()) << c.what;
    } else {
      EXPECT_TRUE(results.empty()) << c.what;
      ASSERT_EQ(sheets->sheets.size(), 1u) << c.what;
    }
  }
}

TEST_F(ReviewStandInTest, ASheetTakesOneAnswerAndASecondRequestWhileOpenCompletesAtOnce) {
  auto sheets = std::make_shared<HeldSheets>();
  platform::SetReviewPresenter(sheets);
  LocalReview review({.latency = std::chrono::milliseconds(0)});
  std::vector<ReviewResult> first, second;
  review.RequestReview([&first](ReviewResult r) { first.push_back(r); });
  // Even with a latency of 0 the sheet is looked for only after frames have run, not straight
  // after the request.
  eng::FrameRunner::Run(2);
  ASSERT_EQ(sheets->sheets.size(), 1u);
  // The first sheet is still unanswered here. The second caller gets Completed without a sheet of
  // its own, and the first request goes on waiting.
  review.RequestReview([&second](ReviewResult r) { second.push_back(r); });
  eng::FrameRunner::Run(2);
  EXPECT_EQ(second, std::vector<ReviewResult>{ReviewResult::Completed});
  EXPECT_EQ(sheets->sheets.size(), 1u) << "no second sheet over the first";
  EXPECT_TRUE(first.empty());

  // Capturing starts after both requests, so the log holds only what the answers write.
  eng::LogCapture log;
  // Both calls go through the same callback. The first passes 4 stars and completes the request
  // inside the call, since no frame runs before the checks; the second must add neither a result
  // nor a log line.
  sheets->sheets[0](ReviewSheetAnswer::Submitted, 4);
  sheets->sheets[0](ReviewSheetAnswer::NotNow, 0);  // a second answer of the same sheet
  EXPECT_EQ(first, std::vector<ReviewResult>{ReviewResult::Completed});
  EXPECT_TRUE(log.Contains("In-app review: 4 stars submitted"));
  EXPECT_FALSE(log.ContainsFragment("not now"));
  EXPECT_FALSE(review.IsOpen());
}

TEST_F(ReviewStandInTest, TheServicesFileSetsTheReviewAndNamesAFaultyField) {
  const auto file = platform::ParseServicesFile(R"({"review": {"available": false, "answer": "close", "latency_ms": 0}})",
                                                "services.json");
  ASSERT_TRUE(file.Ok()) << file.error;
  EXPECT_FALSE(file.options.review.available);
  EXPECT_EQ(file.options.review.answer, ReviewMode::Close);
  EXPECT_EQ(file.options.review.latency.count(), 0);
  // An empty object is a file without the section, which leaves the defaults: available, and
  // asking the player.
  const auto defaults = platform::ParseServicesFile("{}", "services.json");
  EXPECT_TRUE(defaults.options.review.available);
  EXPECT_EQ(defaults.options.review.answer, ReviewMode::Ask);

  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"review": {"answer": "later"}})", "services.json: review.answer: expected ask or close, got \"later\""},
      {R"({"review": {"available": "no"}})", "services.json: review.available: expected a boolean"},
      {R"({"review": {"latency_ms": -5}})", "services.json: review.latency_ms: "},
      {R"({"review": {"sheet": true}})", "services.json: review.sheet: unknown field"},
  };
  // Only the start of each message is compared, so the latency row pins the field that is named
  // and leaves the wording after it free.
  for (const Case& c : cases) {
    const auto bad = platform::ParseServicesFile(c.text, "services.json");
    EXPECT_FALSE(bad.Ok()) << c.text;
    EXPECT_TRUE(bad.error.starts_with(c.error)) << bad.error;
  }
}

}  // namespace
