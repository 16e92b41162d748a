#pragma once
// Ad units the facade's tests drive by hand: a load waits until the test answers it (or answers
// itself a frame later when told to), a shown ad stays on screen until the test displays and
// closes it, and a show that finds no ad closes a frame later, as every unit does. A maker
// hands them to AdAssets and keeps each one it made.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "monetization/AdAssets.h"
#include "monetization/units/AdUnit.h"

namespace adtest {

using namespace Vantor::Monetization;

class FakeAdUnit : public AdUnit, public std::enable_shared_from_this<FakeAdUnit> {
 public:
  FakeAdUnit(EAdNetwork network, EAdUnitType type, std::string id);

  int loads = 0;
  int shows = 0;
  bool loading = false;
  bool ready = false;
  bool onScreen = false;
  std::vector<std::string> placements;  // of every show, in order
  // Set: each load answers itself a frame later, loaded (true) or failed (false).
  std::optional<bool> autoAnswer;

  // The pending load ends; false when none was pending.
  bool AnswerLoad(bool loaded);
  void Display();
  // The ad on screen closes: the close a frame later; a rewarded ad then at once its claim
  // (earned) or its skip.
  void Close(bool earned = false);
  // Showing failed on screen: the failure, then the close a frame later.
  void FailDisplay();

  std::string GetAdSources() const override { return "Fake"; }
  void Load() override;
  bool IsReady() override { return ready; }
  AdUnit* Show() override;
  void ShowImpl() override { onScreen = true; }
  void Destroy() override {}
  EAdNetwork GetAdNetwork() const override { return network_; }
  EAdUnitType GetAdUnitType() const override { return type_; }

 protected:
  void CloseNextFrame();
  virtual void AnswerClose(bool /*earned*/) {}

 private:
  EAdNetwork network_;
  EAdUnitType type_;
};

class FakeRewardedUnit : public FakeAdUnit, public IRewardedUnit {
 public:
  using FakeAdUnit::FakeAdUnit;
  void SetClaimedCallback(std::function<void()> callback) override { claimed_ = std::move(callback); }
  void SetSkippedCallback(std::function<void()> callback) override { skipped_ = std::move(callback); }
  void ResetChainCallback() override;

 protected:
  void AnswerClose(bool earned) override;

 private:
  std::function<void()> claimed_, skipped_;
};

class FakeBannerUnit : public FakeAdUnit, public IBanner {
 public:
  using FakeAdUnit::FakeAdUnit;
  float height = 150;

  AdUnit* Show() override;
  bool IsBannerShowing() const override { return showing_; }
  void Hide() override { showing_ = false; }
  float GetBannerHeight() override { return ready ? height : 0.0f; }

 private:
  bool showing_ = false;
};

// Makes the fakes for AdAssets (and the floors through it), keeping each one.
class FakeUnits {
 public:
  std::vector<std::shared_ptr<FakeAdUnit>> made;

  AdAssets::UnitMaker Maker();
  // The first unit made with that id; null when none was.
  FakeAdUnit* ById(const std::string& id) const;
  std::shared_ptr<FakeAdUnit> Make(EAdNetwork network, EAdUnitType type, const std::string& id);
};

}  // namespace adtest
