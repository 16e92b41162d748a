/*
 * Stands in for an ad network in tests: it records the calls the game makes and answers them as
 * scripted for each ad unit. Load and Show copy the unit's script and queue the outcome as an
 * engine routine, so answers arrive only while frames are run. All data sits in one shared State,
 * which the queued routines hold as well, so they can finish after the fake itself is gone. Tests
 * steer it through scripts and defaults before a call, and through methods such as AnswerLoads,
 * Close and PayBanner afterwards.
 */
#include "FakeAdNetwork.h"

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "platform/Services.h"

namespace doubles {

using platform::AdFormat;

namespace {

// Waits at least one frame even for 0, so an answer never arrives inside the call that asked for
// it. The action is taken by value because the coroutine outlives the caller's arguments.
eng::Routine AfterFrames(int frames, std::function<void()> action) {
  co_await eng::WaitFrames(std::max(frames, 1));
  action();
}

eng::Routine AfterRealSeconds(float seconds, std::function<void()> action) {
  co_await eng::WaitRealSeconds(seconds);
  action();
}

// A positive time replaces the frame count: 3 frames with 0 seconds waits three frames, 3 frames
// with 0.5 seconds waits half a second.
void Later(int frames, float seconds, std::function<void()> action) {
  auto& routines = eng::Engine::Get().Routines();
  if (seconds > 0)
    routines.Start(AfterRealSeconds(seconds, std::move(action)));
  else
    routines.Start(AfterFrames(frames, std::move(action)));
}

}  // namespace

// Always owned by a shared pointer, which shared_from_this in Display depends on.
struct FakeAdNetwork::State : std::enable_shared_from_this<State> {
  struct PendingLoad {
    AdFormat format;
    std::string unitId;
    platform::AdLoadCallbacks callbacks;
  };
  // One show from request to end. The script is a copy, so changing the unit's script later does
  // not alter a show already asked for.
  struct OnScreen {
    AdFormat format;
    std::string unitId;
    std::string placement;
    platform::AdShowCallbacks callbacks;
    FakeAdUnitScript script;
    bool displayed = false;
    // Final once set: Display and Close return at once for an ended ad, which is how routines
    // still queued for it come to nothing.
    bool ended = false;
  };
  // Created is enough for IsReady, but the banner takes up height only when it is also loaded and
  // not hidden.
  struct Banner {
    bool created = false;
    bool loaded = false;
    bool hidden = false;
    float height = 0;
    platform::AdShowCallbacks callbacks;
  };

  platform::AdNetworkKind kind;
  platform::AdNetworkInitOptions initOptions;
  std::vector<Call> calls;
  std::map<std::string, FakeAdUnitScript> scripts;
  // Keyed by format as well as unit, so one unit id used for two formats holds two separate ads.
  std::map<std::pair<AdFormat, std::string>, bool> ready;
  // Holds only loads scripted as NeverAnswers; they wait here until AnswerLoads picks them.
  std::vector<PendingLoad> pending;
  std::vector<std::shared_ptr<OnScreen>> onScreen;
  std::map<std::string, Banner> banners;

  explicit State(platform::AdNetworkKind k) : kind(k) {}

  void Record(Call call) { calls.push_back(std::move(call)); }

  // The ad is marked before onLoaded runs, so a handler that calls IsReady or Show straight away
  // finds it. A banner destroyed in the meantime is not brought back, though its callback still
  // runs.
  void Answer(const PendingLoad& load, bool filled, const std::string& error) {
    if (filled) {
      if (load.format == AdFormat::Banner) {
        auto it = banners.find(load.unitId);
        if (it != banners.end()) it->second.loaded = true;
      } else {
        ready[{load.format, load.unitId}] = true;
      }
      if (load.callbacks.onLoaded) load.callbacks.onLoaded();
    } else if (load.callbacks.onFailedToLoad) {
      load.callbacks.onFailedToLoad(error);
    }
  }

  // Finds an ad the player could see now: one still waiting for its display frame, or already
  // ended, does not count. The format is not compared.
  std::shared_ptr<OnScreen> Showing(const std::string& unitId) const {
    for (auto& ad : onScreen)
      if (ad->unitId == unitId && ad->displayed && !ad->ended) return ad;
    return nullptr;
  }

  void Display(const std::shared_ptr<OnScreen>& ad) {
    if (ad->ended) return;
    if (ad->script.show == FakeAdUnitScript::Show::FailsToShow) return FailShow(ad, ad->script.showError);
    ad->displayed = true;
    if (ad->callbacks.onDisplayed) ad->callbacks.onDisplayed();
    // Ended is tested again because onDisplayed may itself have closed or failed the ad.
    if (ad->script.revenueUsd > 0 && ad->callbacks.onPaid && !ad->ended) {
      platform::AdRevenue revenue{"FAKE", "Fake", ad->unitId, platform::ToString(ad->format), ad->placement, "",
                                  ad->script.revenueUsd};
      ad->callbacks.onPaid(revenue);
    }
    // Such an ad stays up until a test calls Close, Fail or AbandonShow.
    if (ad->script.show == FakeAdUnitScript::Show::NeverCloses) return;
    // Closing waits at least one frame, so onClosed never comes in the same call as onDisplayed.
    Later(1, ad->script.closeAfterSeconds, [self = shared_from_this(), ad] { self->Close(ad); });
  }

  // The script's reports value sets how often the failure is told: 2 repeats it, to try a caller
  // against duplicates, and 0 ends the show in silence.
  void FailShow(const std::shared_ptr<OnScreen>& ad, const std::string& error) {
    ad->ended = true;
    for (int i = 0; i < ad->script.reports; ++i)
      if (ad->callbacks.onFailedToShow) ad->callbacks.onFailedToShow(error);
  }

  void Close(const std::shared_ptr<OnScreen>& ad) {
    if (ad->ended) return;
    // Set before the callbacks, so a handler that closes the same ad again gets no second round.
    ad->ended = true;
    const bool rewards = ad->format == AdFormat::Rewarded && ad->script.earnsReward;
    // The reward comes once, on either side of the close reports. With two reports and
    // rewardAfterClose the order is closed, closed, reward.
    if (rewards && !ad->script.rewardAfterClose && ad->callbacks.onRewardEarned) ad->callbacks.onRewardEarned();
    for (int i = 0; i < ad->script.reports; ++i)
      if (ad->callbacks.onClosed) ad->callbacks.onClosed();
    if (rewards && ad->script.rewardAfterClose && ad->callbacks.onRewardEarned) ad->callbacks.onRewardEarned();
  }

  // Called only from Show, so ended ads stay in the list until the next one; Showing passes over
  // them.
  void DropEnded() {
    onScreen.erase(std::remove_if(onScreen.begin(), onScreen.end(), [](auto& ad) { return ad->ended; }), onScreen.end());
  }
};

FakeAdNetwork::FakeAdNetwork(platform::AdNetworkKind kind) : state_(std::make_shared<State>(kind)) {}
FakeAdNetwork::~FakeAdNetwork() = default;

std::shared_ptr<FakeAdNetwork> FakeAdNetwork::Install(platform::AdNetworkKind kind) {
  auto fake = std::make_shared<FakeAdNetwork>(kind);
  // Starts from the services in force and replaces one slot, so fakes of different kinds can be
  // installed one after another.
  platform::Services bundle = platform::Services::Current();
  switch (kind) {
    case platform::AdNetworkKind::Admob: bundle.admob = fake; break;
    case platform::AdNetworkKind::Applovin: bundle.applovin = fake; break;
    case platform::AdNetworkKind::Fairbid: bundle.fairbid = fake; break;
  }
  platform::Services::Install(std::move(bundle));
  return fake;
}

// The first request for a unit, which Load and Show also make, copies defaultScript. Later changes
// to the default no longer reach that unit. The reference stays valid as other units are added,
// since a map does not move its entries.
FakeAdUnitScript& FakeAdNetwork::Script(const std::string& unitId) {
  auto it = state_->scripts.find(unitId);
  if (it == state_->scripts.end()) it = state_->scripts.emplace(unitId, defaultScript).first;
  return it->second;
}

platform::AdNetworkKind FakeAdNetwork::Kind() const { return state_->kind; }

void FakeAdNetwork::Initialize(const platform::AdNetworkInitOptions& options, platform::AdNetworkInitDone onDone) {
  state_->Record({.what = "init"});
  state_->initOptions = options;
  // With no initAnswer the network stays silent for good, the case of an SDK that never finishes
  // starting.
  if (!initAnswer) return;
  Later(initFrames, 0, [answer = *initAnswer, onDone = std::move(onDone)] {
    if (onDone) onDone(answer);
  });
}

void FakeAdNetwork::Load(AdFormat format, const std::string& unitId, const platform::AdRequestExtras& extras,
                         platform::AdLoadCallbacks callbacks, platform::BannerPosition position) {
  state_->Record({.what = "load", .format = format, .unitId = unitId, .extras = extras, .position = position});
  if (format == AdFormat::Banner) {
    State::Banner& banner = state_->banners[unitId];
    banner.created = true;
    // Loading again takes the height back to 0 until the new load is answered.
    banner.loaded = false;
    banner.height = Script(unitId).bannerHeight;
  } else {
    state_->ready[{format, unitId}] = false;  // a new load replaces the ad held
  }
  // Copied here so that the outcome is settled at the time of the call, even if the test edits the
  // script before the answer.
  const FakeAdUnitScript script = Script(unitId);
  State::PendingLoad load{format, unitId, std::move(callbacks)};
  if (script.load == FakeAdUnitScript::Load::NeverAnswers) {
    state_->pending.push_back(std::move(load));
    return;
  }
  Later(script.loadFrames, script.loadSeconds, [self = state_, load = std::move(load), script] {
    self->Answer(load, script.load == FakeAdUnitScript::Load::Fills, script.loadError);
  });
}

// The question itself is recorded, so tests can count it. A banner is ready from its first Load
// on, before any answer; other formats need a filled load or SetReady.
bool FakeAdNetwork::IsReady(AdFormat format, const std::string& unitId) {
  state_->Record({.what = "ready", .format = format, .unitId = unitId});
  if (format == AdFormat::Banner) {
    auto it = state_->banners.find(unitId);
    return it != state_->banners.end() && it->second.created;
  }
  auto it = state_->ready.find({format, unitId});
  return it != state_->ready.end() && it->second;
}

void FakeAdNetwork::Show(AdFormat format, const std::string& unitId, const std::string& placement,
                         platform::AdShowCallbacks callbacks) {
  state_->Record({.what = "show", .format = format, .unitId = unitId, .placement = placement});
  state_->DropEnded();
  auto ad = std::make_shared<State::OnScreen>(State::OnScreen{format, unitId, placement, std::move(callbacks), Script(unitId)});
  auto it = state_->ready.find({format, unitId});
  const bool wasReady = it != state_->ready.end() && it->second;
  // Without an ad the show fails whatever the script says about showing, though still after
  // displayFrames. It never enters onScreen, so Close and Fail cannot reach it.
  if (!wasReady) {
    Later(ad->script.displayFrames, 0, [self = state_, ad] { self->FailShow(ad, "ad not ready"); });
    return;
  }
  it->second = false;  // the show uses the ad up
  state_->onScreen.push_back(ad);
  Later(ad->script.displayFrames, 0, [self = state_, ad] { self->Display(ad); });
}

void FakeAdNetwork::ShowBanner(const std::string& unitId, platform::AdShowCallbacks callbacks) {
  state_->Record({.what = "show_banner", .format = AdFormat::Banner, .unitId = unitId});
  // An unknown unit gets an entry here that was never created, so it keeps its callbacks but has
  // no height.
  State::Banner& banner = state_->banners[unitId];
  banner.callbacks = std::move(callbacks);
  banner.hidden = false;
}

void FakeAdNetwork::HideBanner(const std::string& unitId) {
  state_->Record({.what = "hide_banner", .format = AdFormat::Banner, .unitId = unitId});
  if (auto it = state_->banners.find(unitId); it != state_->banners.end()) it->second.hidden = true;
}

// The callbacks go with the entry, so raising a banner event afterwards returns false.
void FakeAdNetwork::DestroyBanner(const std::string& unitId) {
  state_->Record({.what = "destroy_banner", .format = AdFormat::Banner, .unitId = unitId});
  state_->banners.erase(unitId);
}

float FakeAdNetwork::BannerHeight(const std::string& unitId) {
  state_->Record({.what = "banner_height", .format = AdFormat::Banner, .unitId = unitId});
  auto it = state_->banners.find(unitId);
  if (it == state_->banners.end()) return 0;
  const State::Banner& banner = it->second;
  return banner.created && banner.loaded && !banner.hidden ? banner.height : 0;
}

// Ends the ad without a single callback, as when a network loses track of it. Its queued display
// or close then finds it ended and stays quiet.
void FakeAdNetwork::AbandonShow(AdFormat format, const std::string& unitId) {
  state_->Record({.what = "abandon", .format = format, .unitId = unitId});
  for (auto& ad : state_->onScreen)
    if (ad->format == format && ad->unitId == unitId) ad->ended = true;
}

const std::vector<FakeAdNetwork::Call>& FakeAdNetwork::Calls() const { return state_->calls; }

// An empty unit id matches every unit.
int FakeAdNetwork::Count(std::string_view what, const std::string& unitId) const {
  return int(std::count_if(state_->calls.begin(), state_->calls.end(), [&](const Call& call) {
    return call.what == what && (unitId.empty() || call.unitId == unitId);
  }));
}

// In the order of the calls, including shows that failed because no ad was ready, as Show records
// before it checks.
std::vector<std::string> FakeAdNetwork::Placements(AdFormat format) const {
  std::vector<std::string> placements;
  for (const Call& call : state_->calls)
    if (call.what == "show" && call.format == format) placements.push_back(call.placement);
  return placements;
}

const platform::AdNetworkInitOptions& FakeAdNetwork::InitOptions() const { return state_->initOptions; }

int FakeAdNetwork::PendingLoads(const std::string& unitId) const {
  return int(std::count_if(state_->pending.begin(), state_->pending.end(),
                           [&](const State::PendingLoad& load) { return unitId.empty() || load.unitId == unitId; }));
}

int FakeAdNetwork::AnswerLoads(const std::string& unitId, bool filled, const std::string& error) {
  // Matching loads are moved out before any is answered. A callback may load again and so change
  // the pending list, and a load added that way waits for the next call.
  std::vector<State::PendingLoad> answered;
  auto& pending = state_->pending;
  for (auto it = pending.begin(); it != pending.end();) {
    if (unitId.empty() || it->unitId == unitId) {
      answered.push_back(std::move(*it));
      it = pending.erase(it);
    } else {
      ++it;
    }
  }
  auto keep = state_;  // an answer may drop this fake from the services
  for (const auto& load : answered) keep->Answer(load, filled, error);
  return int(answered.size());
}

// Sets the state directly, with no callback and no record, for tests that do not care how the ad
// was loaded.
void FakeAdNetwork::SetReady(AdFormat format, const std::string& unitId, bool ready) {
  if (format == AdFormat::Banner) {
    State::Banner& banner = state_->banners[unitId];
    banner.created = banner.loaded = ready;
    banner.height = Script(unitId).bannerHeight;
    return;
  }
  state_->ready[{format, unitId}] = ready;
}

bool FakeAdNetwork::IsShowing(const std::string& unitId) const { return state_->Showing(unitId) != nullptr; }

// Closes ahead of the script's own time; the close already queued then does nothing. Returns false
// when no ad of this unit is displayed.
bool FakeAdNetwork::Close(const std::string& unitId) {
  auto ad = state_->Showing(unitId);
  if (!ad) return false;
  // A callback may drop the last owner of this fake, so the state is held until Close is done.
  auto keep = state_;
  keep->Close(ad);
  return true;
}

// A click leaves the ad on screen, so it can be repeated.
bool FakeAdNetwork::Click(const std::string& unitId) {
  auto ad = state_->Showing(unitId);
  if (!ad) return false;
  if (ad->callbacks.onClicked) ad->callbacks.onClicked();
  return true;
}

// Fails an ad that has already been displayed, so the caller hears onFailedToShow after
// onDisplayed.
bool FakeAdNetwork::Fail(const std::string& unitId, const std::string& error) {
  auto ad = state_->Showing(unitId);
  if (!ad) return false;
  auto keep = state_;
  keep->FailShow(ad, error);
  return true;
}

namespace {

// True means a callback really ran: it is false for an unknown banner and for one whose callback
// is not set. Whether the banner is hidden or loaded is not asked.
template <class Raise>
bool RaiseBanner(std::map<std::string, FakeAdNetwork::State::Banner>& banners, const std::string& unitId, Raise raise) {
  auto it = banners.find(unitId);
  if (it == banners.end()) return false;
  const platform::AdShowCallbacks callbacks = it->second.callbacks;  // a callback may change the banner
  return raise(callbacks);
}

}  // namespace

bool FakeAdNetwork::ClickBanner(const std::string& unitId) {
  return RaiseBanner(state_->banners, unitId, [](const platform::AdShowCallbacks& c) {
    if (c.onClicked) c.onClicked();
    return bool(c.onClicked);
  });
}

// Expanding and collapsing are told through the same onDisplayed and onClosed that full-screen ads
// use.
bool FakeAdNetwork::ExpandBanner(const std::string& unitId) {
  return RaiseBanner(state_->banners, unitId, [](const platform::AdShowCallbacks& c) {
    if (c.onDisplayed) c.onDisplayed();
    return bool(c.onDisplayed);
  });
}

bool FakeAdNetwork::CollapseBanner(const std::string& unitId) {
  return RaiseBanner(state_->banners, unitId, [](const platform::AdShowCallbacks& c) {
    if (c.onClosed) c.onClosed();
    return bool(c.onClosed);
  });
}

// The amount comes from the test, not from the script's revenueUsd, so one banner can pay several
// different sums.
bool FakeAdNetwork::PayBanner(const std::string& unitId, double usd) {
  return RaiseBanner(state_->banners, unitId, [&](const platform::AdShowCallbacks& c) {
    if (c.onPaid) c.onPaid(platform::AdRevenue{"FAKE", "Fake", unitId, "Banner", "", "", usd});
    return bool(c.onPaid);
  });
}

// The same test as in BannerHeight, but not recorded, so a check made by a test leaves Calls as it
// was.
bool FakeAdNetwork::IsBannerShowing(const std::string& unitId) const {
  auto it = state_->banners.find(unitId);
  return it != state_->banners.end() && it->second.created && it->second.loaded && !it->second.hidden;
}

}  // namespace doubles
