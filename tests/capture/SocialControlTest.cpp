// The store page and share helper: one instance, kept across scene loads; Rate opens the
// shipped store page's https address through the URL opener.
#include "services/SocialControl.h"

#include <gtest/gtest.h>

#include <memory>

#include "doubles/FakeServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/utilities/StoreLink.h"
#include "monetization/AdStatic.h"
#include "platform/Services.h"

namespace {

using nController::SocialControl;

class SocialControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Engine::Reset();
    Vantor::StoreSettings::Reset();
    // The same fake is shared with the installed services, so a test can set its answer beforehand
    // and read the addresses it recorded afterwards.
    platform::Services::Install({.urls = urls_});
  }
  void TearDown() override {
    eng::Engine::Reset();
    Vantor::StoreSettings::Reset();
    platform::ResetServices();
  }
  SocialControl& Make() { return eng::GetWorld().CreateObject("SocialControl").AddComponent<SocialControl>(); }

  std::shared_ptr<doubles::FakeUrlOpener> urls_ = std::make_shared<doubles::FakeUrlOpener>();
};

TEST_F(SocialControlTest, RateOpensTheShippedStorePageByItsHttpsAddress) {
  // Cleared first, so the true read after Rate can only come from Rate itself.
  Vantor::Monetization::AdStatic::BlockAppOpen(false);
  ASSERT_TRUE(Make().Rate());
  EXPECT_TRUE(Vantor::Monetization::AdStatic::IsBlockingAppOpen()) << "back from the store: no app-open ad";
  // Neither SetUp nor TearDown touches this flag, so it is put back here, ahead of the fatal size
  // check that could end the test early.
  Vantor::Monetization::AdStatic::BlockAppOpen(false);
  ASSERT_EQ(urls_->opened.size(), 1u);
  const std::string& address = urls_->opened.front();
  // With a start position of 0, rfind can match only at index 0, which makes this a prefix test.
  EXPECT_EQ(address.rfind("https://", 0), 0u) << address;
  EXPECT_NE(address.find("id=" + Vantor::StoreSettings::Current().packageId), std::string::npos) << address;
}

TEST_F(SocialControlTest, RateAnswersFalseAndSaysSoWhenThePageCannotOpen) {
  eng::LogCapture log;
  urls_->answer = false;
  EXPECT_FALSE(Make().Rate());
  Vantor::StoreSettings::Set({});  // no address at all
  // Goes through gInstance because a second Make() would add a duplicate instead of reusing the
  // first instance.
  EXPECT_FALSE(SocialControl::gInstance->Rate());
  // The one recorded address is from the first call, which reached the opener and was refused; the
  // second stopped before it, yet both logged the failure.
  EXPECT_EQ(urls_->opened.size(), 1u) << "nothing to open without an address";
  EXPECT_EQ(log.Count("SocialControl: the store page could not be opened"), 2u);
}

TEST_F(SocialControlTest, ALaterInstanceRemovesItselfAndTheFirstOutlivesASceneLoad) {
  SocialControl& first = Make();
  SocialControl& second = Make();
  EXPECT_EQ(SocialControl::gInstance, &first);
  EXPECT_TRUE(second.IsDuplicate());
  eng::GetWorld().RegisterScene("Another", [](eng::Scene&) {});
  ASSERT_TRUE(eng::GetWorld().LoadScene("Another"));
  eng::FrameRunner::Run(1);
  EXPECT_EQ(SocialControl::gInstance, &first);
  first.Share();  // offers nothing, changes nothing
  EXPECT_TRUE(urls_->opened.empty());
}

}  // namespace
