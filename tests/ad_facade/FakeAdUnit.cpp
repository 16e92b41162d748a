/*
 * Keeps a fake ad's state in plain flags and turns the test's calls into the callbacks the ad
 * scripts wait for. A load sets `loading`, a good answer sets `ready`, and a full-screen show
 * spends `ready`. Whatever is due a frame later runs in a routine that holds the unit weakly, so
 * units must be owned by a shared_ptr, as those from FakeUnits are.
 */
#include "FakeAdUnit.h"

#include "engine/core/Routine.h"
#include "framework/host/App.h"

namespace adtest {
namespace {

// The slot is emptied before the call, so a callback that registers a new one in the same slot
// does not have it wiped afterwards.
void CallOnce(std::function<void()>& callback) {
  auto call = std::move(callback);
  callback = nullptr;
  if (call) call();
}

eng::Routine AfterAFrame(std::weak_ptr<FakeAdUnit> unit, std::function<void(FakeAdUnit&)> action) {
  co_await eng::NextFrame();
  if (auto living = unit.lock()) action(*living);
}

}  // namespace

FakeAdUnit::FakeAdUnit(EAdNetwork network, EAdUnitType type, std::string id) : network_(network), type_(type) {
  SetAdId(std::move(id));
}

void FakeAdUnit::Load() {
  ++loads;
  loading = true;
  if (autoAnswer) {
    const bool loaded = *autoAnswer;
    Vantor::App::StartRoutine(AfterAFrame(weak_from_this(), [loaded](FakeAdUnit& unit) { unit.AnswerLoad(loaded); }));
  }
}

bool FakeAdUnit::AnswerLoad(bool loaded) {
  if (!loading) return false;
  // Cleared before the callback runs, because a failure callback may call Load again at once and
  // set it anew.
  loading = false;
  ready = ready || loaded;
  CallOnce(loaded ? loadedCallback : failedToLoadCallback);
  return true;
}

AdUnit* FakeAdUnit::Show() {
  ResetChainCallback();
  ++shows;
  placements.push_back(cachePosition);
  if (!ready) {
    // The close waits a frame because callers attach their callbacks to the pointer returned here,
    // after the reset above.
    CloseNextFrame();
    return this;
  }
  ready = false;
  ShowImpl();
  return this;
}

void FakeAdUnit::Display() { CallOnce(displayedCallback); }

void FakeAdUnit::Close(bool earned) {
  onScreen = false;
  CloseNextFrame();
  AnswerClose(earned);
}

void FakeAdUnit::FailDisplay() {
  onScreen = false;
  CallOnce(failedToDisplayCallback);
  CloseNextFrame();
}

void FakeAdUnit::CloseNextFrame() {
  Vantor::App::StartRoutine(AfterAFrame(weak_from_this(), [](FakeAdUnit& unit) { CallOnce(unit.closedCallback); }));
}

void FakeRewardedUnit::ResetChainCallback() {
  FakeAdUnit::ResetChainCallback();
  claimed_ = skipped_ = nullptr;
}

void FakeRewardedUnit::AnswerClose(bool earned) { CallOnce(earned ? claimed_ : skipped_); }

AdUnit* FakeBannerUnit::Show() {
  ResetChainCallback();
  ++shows;
  showing_ = ready;
  return this;
}

std::shared_ptr<FakeAdUnit> FakeUnits::Make(EAdNetwork network, EAdUnitType type, const std::string& id) {
  std::shared_ptr<FakeAdUnit> unit;
  if (type == EAdUnitType::Rewarded)
    unit = std::make_shared<FakeRewardedUnit>(network, type, id);
  else if (type == EAdUnitType::Banner)
    unit = std::make_shared<FakeBannerUnit>(network, type, id);
  else
    unit = std::make_shared<FakeAdUnit>(network, type, id);
  made.push_back(unit);
  return unit;
}

AdAssets::UnitMaker FakeUnits::Maker() {
  // Captures this, so the maker must be dropped before the FakeUnits object goes; the fixture's
  // TearDown does that.
  return [this](EAdNetwork network, EAdUnitType type, const std::string& id, EBannerPosition) {
    return Make(network, type, id);
  };
}

FakeAdUnit* FakeUnits::ById(const std::string& id) const {
  for (const auto& unit : made)
    if (unit->Id() == id) return unit.get();
  return nullptr;
}

}  // namespace adtest
