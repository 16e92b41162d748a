/*
 * Opens the settings store on a temp folder before a test and closes it afterwards, and defines
 * item records whose kind is fixed by a template argument. Restart closes and reopens the same
 * folder, so a test can tell what reached the store from what was only in memory.
 */
#pragma once
// A fresh settings store in a temp folder for each test, plus small item records.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Settings.h"
#include "playerdata/items/BaseItemConfig.h"
#include "tests/support/TempFolder.h"

namespace test {

class FreshStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fatal assertion leaves SetUp before Open when the path is empty.
    ASSERT_FALSE(folder_.Path().empty());
    eng::Settings::Open(folder_.Path());
  }
  void TearDown() override { eng::Settings::Close(); }
  void Restart() {
    eng::Settings::Close();
    eng::Settings::Open(folder_.Path());
  }

 private:
  // A member of the fixture, so it outlives TearDown: the store is closed while the folder object
  // still exists.
  TempFolder folder_{"tubesort-playerdata"};
};

// One concrete record per kind, as the catalogues will provide them.
template <nDataConfig::nItemConfig::eItemType Type, bool FullFrame = false>
class TestItem : public nDataConfig::nItemConfig::BaseItemConfig {
 public:
  TestItem(std::string id, nDataConfig::eUnlockType unlock = nDataConfig::eUnlockType::Coin, int price = 0) {
    itemId = std::move(id);
    unlockType = unlock;
    coinPrice = price;
  }
  std::string GetItemStr() const override { return nDataConfig::nItemConfig::ToString(Type); }
  nDataConfig::nItemConfig::eItemType GetItemType() const override { return Type; }
  bool IsPreviewFullFrame() const override { return FullFrame; }
};

using TestBall = TestItem<nDataConfig::nItemConfig::eItemType::Ball>;
using TestTube = TestItem<nDataConfig::nItemConfig::eItemType::Tube>;
using TestTheme = TestItem<nDataConfig::nItemConfig::eItemType::Theme, true>;
using TestLid = TestItem<nDataConfig::nItemConfig::eItemType::Lid>;
using TestNone = TestItem<nDataConfig::nItemConfig::eItemType::None>;

}  // namespace test
