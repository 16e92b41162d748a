/*
 * Checks how the store page address is built from a JSON asset and handed to the platform's URL
 * opener. A test writes the asset, or sets the settings directly, then asks for the address or
 * opens the store, and reads the outcome from the fake opener and the captured log. The settings
 * are shared static state, so the fixture resets them on both sides of each test.
 */
#include "framework/utilities/StoreLink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"
#include "doubles/FakeServices.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "platform/Services.h"

namespace {

using namespace Vantor;

// Each test reads its own asset folder, with a fake URL opener installed.
class StoreLinkTest : public ::testing::Test {
 protected:
  // The asset folder is set and old settings are dropped before the test body runs, so the first
  // use of the settings reads what that test wrote.
  void SetUp() override {
    eng::Paths::SetAssetDir(assets_.Path());
    StoreSettings::Reset();
    platform::Services::Install({.urls = urls_});
  }
  void TearDown() override {
    StoreSettings::Reset();
    eng::Paths::SetAssetDir({});
    platform::ResetServices();
  }
  void WriteAsset(const std::string& json) { assets_.Write("StoreSettings.json", json); }

  test::TempFolder assets_{"store-link"};
  std::shared_ptr<doubles::FakeUrlOpener> urls_ = std::make_shared<doubles::FakeUrlOpener>();
  eng::LogCapture log_;
};

TEST_F(StoreLinkTest, OpensTheDetailsPageOfThePackageTheAssetNames) {
  WriteAsset(R"({"pageAddress": "store-app://details", "packageId": "com.example.tubes2"})");
  EXPECT_TRUE(C::GotoStore());
  EXPECT_EQ(urls_->opened, std::vector<std::string>{"store-app://details?id=com.example.tubes2"});
}

TEST_F(StoreLinkTest, AnAddressWithAQueryGetsTheIdAppended) {
  // With no packageId in the asset the default one is used, and the existing "?" means the id
  // joins with "&" instead.
  WriteAsset(R"({"pageAddress": "https://store.example/apps?hl=en"})");
  EXPECT_EQ(C::StorePageAddress(), "https://store.example/apps?hl=en&id=com.example.tubesort");
}

TEST_F(StoreLinkTest, AMissingAssetIsALoggedErrorAndNothingOpens) {
  EXPECT_FALSE(C::GotoStore());
  EXPECT_TRUE(urls_->opened.empty());
  EXPECT_TRUE(log_.ContainsFragment("Store settings asset StoreSettings is missing"));
  EXPECT_TRUE(log_.Contains("Store page address is not set"));
  EXPECT_EQ(StoreSettings::Current().packageId, StoreSettings::kPlaceholderPackageId);
}

TEST_F(StoreLinkTest, AMalformedAssetNamesTheFieldAndKeepsTheDefaults) {
  // One field of the wrong type rejects the whole asset: the valid pageAddress is dropped as well,
  // so nothing can open.
  WriteAsset(R"({"pageAddress": "store-app://details", "packageId": 12})");
  EXPECT_FALSE(C::GotoStore());
  EXPECT_TRUE(log_.ContainsFragment("StoreSettings: packageId: expected a string"));
  EXPECT_EQ(StoreSettings::Current().pageAddress, "");

  // Without this reset the settings from the first asset would stay in force and the broken JSON
  // below would not be read.
  StoreSettings::Reset();
  log_.Clear();
  WriteAsset("[1, 2");
  EXPECT_EQ(C::StorePageAddress(), "");
  EXPECT_TRUE(log_.ContainsFragment("StoreSettings"));
}

TEST_F(StoreLinkTest, APackageIdThatCouldBendTheAddressIsRefused) {
  for (const char* id : {"com.example&x=1", "", ".com", "com..example", "com/example", "com example"}) {
    StoreSettings::Set({.pageAddress = "store-app://details", .packageId = id});
    EXPECT_EQ(C::StorePageAddress(), "") << id;
  }
  // The last id of the loop, "com example", is still set here.
  EXPECT_FALSE(C::GotoStore());
  EXPECT_TRUE(urls_->opened.empty());
  EXPECT_TRUE(log_.ContainsFragment("Store package identifier is not valid"));
}

TEST_F(StoreLinkTest, AnOpenerThatRefusesIsReported) {
  StoreSettings::Set({.pageAddress = "store-app://details", .packageId = "com.example.tubesort"});
  urls_->answer = false;
  EXPECT_FALSE(C::GotoStore());
  // The fake records the address even when it answers false, so one entry shows that the opener
  // was really asked.
  EXPECT_EQ(urls_->opened.size(), 1u);
}

}  // namespace
