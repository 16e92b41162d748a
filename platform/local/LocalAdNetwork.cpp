#include "platform/local/LocalAdNetwork.h"

#include <map>
#include <random>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "platform/AdPresenter.h"

namespace platform {
namespace {

constexpr const char* kContext = "Advertising";

// Runs `action` in a later frame once `seconds` of real time have passed (at the earliest in
// the next frame, also for 0).
eng::Routine AfterRealSeconds(float seconds, std::function<void()> action) {
  if (seconds > 0)
    co_await eng::WaitRealSeconds(seconds);
  else
    co_await eng::NextFrame();
  action();
}

void Later(float seconds, std::function<void()> action) {
  eng::Engine::Get().Routines().Start(AfterRealSeconds(seconds, std::move(action)));
}

float Seconds(int milliseconds) { return float(milliseconds) / 1000.0f; }

// One full-screen ad from its show request to its end.
struct ScreenAd {
  AdFormat format = AdFormat::Interstitial;
  std::string unitId;
  std::string placement;
  AdShowCallbacks callbacks;
  // The one drawing it, if any. Weak: the presenter holds the ad's answers, which hold the ad.
  std::weak_ptr<AdPresenter> presenter;
  bool neverCloses = false;
  bool displayed = false;
  bool rewarded = false;
  bool ended = false;
};

// The one full-screen ad of the process, whichever stand-in network shows it. Held weakly: the
// answers on their way own the ad, so an engine reset that drops them frees the screen too.
std::weak_ptr<ScreenAd>& ScreenSlot() {
  static std::weak_ptr<ScreenAd> slot;
  return slot;
}

bool ScreenBusy() {
  auto ad = ScreenSlot().lock();
  return ad && !ad->ended;
}

// Which banner holds the one strip on screen.
struct StripOwner {
  const void* network = nullptr;
  std::string unitId;
  int generation = 0;
};

// Never destroyed: the installed services, which outlive every function-local static made
// after them, still clear it from the networks' destructors at exit.
StripOwner& Strip() {
  static auto* owner = new StripOwner;
  return *owner;
}

bool HasListener(const AdShowCallbacks& callbacks) {
  return callbacks.onDisplayed || callbacks.onFailedToShow || callbacks.onClicked || callbacks.onClosed || callbacks.onPaid;
}

double MicrosToUnits(std::int64_t micros) { return double(micros) / 1'000'000.0; }

}  // namespace

struct LocalAdNetwork::State : std::enable_shared_from_this<State> {
  struct BannerView {
    bool created = false;  // a load made the view
    bool loaded = false;   // the view holds an ad
    bool hidden = false;
    bool paid = false;     // this ad's impression was paid
    bool collapsible = false;
    int generation = 0;    // one per load: answers of an older view leave the new one alone
    BannerPosition position = BannerPosition::Bottom;
    AdShowCallbacks callbacks;
  };

  AdNetworkKind kind;
  LocalAdOptions options;
  std::mt19937 random;
  Tally tally;
  int initCalls = 0;
  std::map<std::pair<AdFormat, std::string>, bool> loaded;  // full-screen ads ready to show
  std::map<std::string, BannerView> banners;
  std::weak_ptr<ScreenAd> screenAd;

  State(AdNetworkKind k, LocalAdOptions o, std::uint32_t seed) : kind(k), options(std::move(o)), random(seed) {}

  // A draw in [0, 1) from the generator's own output, the same bit for bit on every library.
  double Draw() { return double(random()) / 4294967296.0; }
  bool Chance(double rate) {
    const double draw = Draw();  // always drawn, so one rate does not shift the others' draws
    return draw < rate;
  }

  const char* Name() const { return DisplayName(kind); }

  // One line per step of a show, so a run's log tells what a player saw.
  void Note(AdFormat format, const std::string& placement, const std::string& what) const {
    eng::Log::Info(std::string(Name()) + " " + ToString(format) + " (" + placement + "): " + what, kContext);
  }

  float BannerHeightPixels() const {
    if (options.bannerHeightPixels > 0) return options.bannerHeightPixels;
    return options.screenDpi > 0 ? 50.0f * options.screenDpi / 160.0f : 150.0f;
  }

  float CountdownOf(AdFormat format) const {
    switch (format) {
      case AdFormat::Rewarded: return options.rewardedCountdownSeconds;
      case AdFormat::AppOpen: return options.appOpenCountdownSeconds;
      case AdFormat::Interstitial:
      case AdFormat::Banner: break;
    }
    return options.interstitialCountdownSeconds;
  }

  AdRevenue RevenueOf(AdFormat format, const std::string& unitId, const std::string& placement) const {
    const AdBehaviour behaviour = options.Resolve(kind, format);
    AdRevenue revenue;
    revenue.platform = PlatformName(kind);
    revenue.network = kind == AdNetworkKind::Admob ? "Admob" : kind == AdNetworkKind::Applovin ? "AppLovin" : "FairBid";
    revenue.unitId = unitId;
    revenue.format = RevenueFormat(format);
    revenue.placement = placement;
    revenue.networkPlacement = kind == AdNetworkKind::Applovin ? "local-" + unitId : "";
    revenue.valueUsd = MicrosToUnits(behaviour.revenueMicros);
    revenue.currency = behaviour.currency;
    return revenue;
  }

  // ---- loads

  // The error of a load drawn now, or empty for a fill.
  std::string DrawLoad(const AdBehaviour& behaviour) {
    const bool networkError = Chance(behaviour.loadFailRate);
    const bool filled = Chance(behaviour.fillRate);
    if (networkError) return kNetworkError;
    return filled ? std::string() : kNoFill;
  }

  void LoadFullScreen(AdFormat format, const std::string& unitId, AdLoadCallbacks callbacks) {
    const AdBehaviour behaviour = options.Resolve(kind, format);
    const std::string error = DrawLoad(behaviour);
    Later(Seconds(behaviour.loadLatencyMs), [self = shared_from_this(), format, unitId, error, callbacks] {
      if (!error.empty()) return self->AnswerLoadFailure(callbacks, error);
      self->loaded[{format, unitId}] = true;
      ++self->tally.fills;
      if (callbacks.onLoaded) callbacks.onLoaded();
    });
  }

  void AnswerLoadFailure(const AdLoadCallbacks& callbacks, const std::string& error) {
    ++tally.loadFailures;
    if (callbacks.onFailedToLoad) callbacks.onFailedToLoad(error);
  }

  void LoadBanner(const std::string& unitId, bool collapsible, AdLoadCallbacks callbacks, BannerPosition position) {
    BannerView& view = banners[unitId];
    if (IsOnStrip(unitId)) TakeStripDown();
    view.created = true;
    view.loaded = false;
    view.paid = false;
    view.collapsible = collapsible;
    view.position = position;
    const int generation = ++view.generation;
    AnswerBannerLoad(unitId, generation, std::move(callbacks));
  }

  void AnswerBannerLoad(const std::string& unitId, int generation, AdLoadCallbacks callbacks) {
    const AdBehaviour behaviour = options.Resolve(kind, AdFormat::Banner);
    const std::string error = DrawLoad(behaviour);
    Later(Seconds(behaviour.loadLatencyMs), [self = shared_from_this(), unitId, generation, error, callbacks] {
      BannerView* view = self->CurrentView(unitId, generation);
      if (!error.empty()) {
        const bool retries = view && self->kind == AdNetworkKind::Applovin;
        self->AnswerLoadFailure(callbacks, error);
        if (retries) self->RetryBannerLater(unitId, generation, callbacks);
        return;
      }
      ++self->tally.fills;
      if (view) view->loaded = true;
      if (callbacks.onLoaded) callbacks.onLoaded();
      self->RefreshBanner(unitId);
    });
  }

  // AppLovin MAX keeps trying a banner that did not load, as its automatic refresh does.
  void RetryBannerLater(const std::string& unitId, int generation, AdLoadCallbacks callbacks) {
    Later(options.bannerRetrySeconds, [self = shared_from_this(), unitId, generation, callbacks] {
      if (!self->CurrentView(unitId, generation)) return;
      ++self->tally.loads;
      self->AnswerBannerLoad(unitId, generation, callbacks);
    });
  }

  // The view when it is still the one of that load.
  BannerView* CurrentView(const std::string& unitId, int generation) {
    auto it = banners.find(unitId);
    return it != banners.end() && it->second.created && it->second.generation == generation ? &it->second : nullptr;
  }

  // ---- banners on screen

  bool IsOnStrip(const std::string& unitId) const {
    const StripOwner& owner = Strip();
    return owner.network == this && owner.unitId == unitId;
  }

  void TakeStripDown() {
    Strip() = {};
    if (auto presenter = CurrentAdPresenter()) presenter->DismissBanner();
  }

  // Puts the banner on the strip, or takes it off, as its state says; pays its impression once
  // it is on screen.
  void RefreshBanner(const std::string& unitId) {
    auto it = banners.find(unitId);
    if (it == banners.end()) return;
    BannerView& view = it->second;
    const bool visible = view.created && view.loaded && !view.hidden;
    if (!visible) {
      if (IsOnStrip(unitId)) TakeStripDown();
      return;
    }
    if (!IsOnStrip(unitId) || Strip().generation != view.generation) PutOnStrip(unitId, view);
    // The impression counts once someone listens to the view (ShowBanner gave its callbacks).
    if (!view.paid && HasListener(view.callbacks)) PayBanner(unitId, view);
  }

  void PutOnStrip(const std::string& unitId, const BannerView& view) {
    Strip() = {this, unitId, view.generation};
    auto presenter = CurrentAdPresenter();
    if (!presenter) return;
    TestBannerView shown{Name(), unitId, view.position, BannerHeightPixels()};
    presenter->PresentBanner(shown, [weak = weak_from_this(), unitId, generation = view.generation] {
      auto self = weak.lock();
      if (!self) return;
      BannerView* current = self->CurrentView(unitId, generation);
      if (!current) return;
      ++self->tally.clicks;
      if (current->callbacks.onClicked) current->callbacks.onClicked();
    });
  }

  void PayBanner(const std::string& unitId, BannerView& view) {
    view.paid = true;
    ++tally.paidImpressions;
    // Copies: a callback may replace or destroy the view.
    const AdShowCallbacks callbacks = view.callbacks;
    const bool collapsible = view.collapsible;
    const int generation = view.generation;
    if (callbacks.onPaid) callbacks.onPaid(RevenueOf(AdFormat::Banner, unitId, ""));
    if (collapsible && CurrentView(unitId, generation)) Expand(unitId, generation, callbacks);
  }

  // A collapsible banner opens expanded, then collapses by itself.
  void Expand(const std::string& unitId, int generation, const AdShowCallbacks& callbacks) {
    if (callbacks.onDisplayed) callbacks.onDisplayed();
    Later(options.collapseAfterSeconds, [weak = weak_from_this(), unitId, generation] {
      auto self = weak.lock();
      if (!self) return;
      BannerView* view = self->CurrentView(unitId, generation);
      if (view && view->callbacks.onClosed) view->callbacks.onClosed();
    });
  }

  // ---- full-screen ads

  void FailShow(AdFormat format, const std::string& placement, AdShowCallbacks callbacks, const char* error) {
    Note(format, placement, std::string("failed to show: ") + error);
    Later(0, [self = shared_from_this(), callbacks, error] {
      ++self->tally.showFailures;
      if (callbacks.onFailedToShow) callbacks.onFailedToShow(error);
    });
  }

  void StartShow(const std::shared_ptr<ScreenAd>& ad) {
    const AdBehaviour behaviour = options.Resolve(kind, ad->format);
    const bool fails = Chance(behaviour.showFailRate);
    ad->neverCloses = Chance(behaviour.neverCloseRate);
    screenAd = ad;
    ScreenSlot() = ad;
    Later(Seconds(behaviour.showLatencyMs), [self = shared_from_this(), ad, fails] {
      if (ad->ended) return;
      if (fails) {
        ad->ended = true;
        self->Note(ad->format, ad->placement, std::string("failed to show: ") + kShowFailed);
        ++self->tally.showFailures;
        if (ad->callbacks.onFailedToShow) ad->callbacks.onFailedToShow(kShowFailed);
        return;
      }
      self->Display(ad);
    });
  }

  void Display(const std::shared_ptr<ScreenAd>& ad) {
    ad->displayed = true;
    ++tally.displayed;
    Note(ad->format, ad->placement, ad->neverCloses ? "on screen, never closes" : "on screen");
    if (ad->callbacks.onDisplayed) ad->callbacks.onDisplayed();
    if (ad->ended) return;  // the caller gave up on it from its own callback
    ++tally.paidImpressions;
    if (ad->callbacks.onPaid) ad->callbacks.onPaid(RevenueOf(ad->format, ad->unitId, ad->placement));
    if (ad->ended) return;
    if (ad->neverCloses) GiveUpLater(ad);
    if (auto presenter = CurrentAdPresenter())
      Present(ad, presenter);
    else
      PlayByItself(ad);
  }

  void Present(const std::shared_ptr<ScreenAd>& ad, const std::shared_ptr<AdPresenter>& presenter) {
    ad->presenter = presenter;
    TestAdView view{Name(), ad->format, ad->placement, ad->unitId, CountdownOf(ad->format), !ad->neverCloses};
    TestAdAnswers answers;
    std::weak_ptr<State> weak = weak_from_this();
    answers.onRewardEarned = [weak, ad] {
      if (auto self = weak.lock()) self->Reward(ad);
    };
    answers.onClicked = [weak, ad] {
      auto self = weak.lock();
      if (!self || ad->ended) return;
      ++self->tally.clicks;
      if (ad->callbacks.onClicked) ad->callbacks.onClicked();
    };
    answers.onClosed = [weak, ad] {
      if (auto self = weak.lock()) self->Close(ad);
    };
    presenter->PresentFullScreen(view, std::move(answers));
  }

  // No one draws the ad: it runs its countdown, grants its reward and closes, unless it is one
  // that never closes.
  void PlayByItself(const std::shared_ptr<ScreenAd>& ad) {
    Later(CountdownOf(ad->format), [self = shared_from_this(), ad] {
      if (ad->ended || ad->neverCloses) return;
      self->Reward(ad);
      self->Close(ad);
    });
  }

  // At most one reward per show, only for a rewarded ad still on screen.
  void Reward(const std::shared_ptr<ScreenAd>& ad) {
    if (ad->ended || ad->rewarded || ad->format != AdFormat::Rewarded) return;
    ad->rewarded = true;
    ++tally.rewards;
    if (ad->callbacks.onRewardEarned) ad->callbacks.onRewardEarned();
  }

  void Close(const std::shared_ptr<ScreenAd>& ad) {
    if (ad->ended || !ad->displayed) return;
    ad->ended = true;
    ++tally.closed;
    Note(ad->format, ad->placement, ad->rewarded ? "closed after its reward" : "closed");
    if (ad->callbacks.onClosed) ad->callbacks.onClosed();
  }

  void GiveUpLater(const std::shared_ptr<ScreenAd>& ad) {
    Later(options.neverCloseGiveUpSeconds, [self = shared_from_this(), ad] {
      if (ad->ended) return;
      eng::Log::Warning(std::string(self->Name()) + ": a test ad that never closes was taken off the screen (" +
                            ad->placement + ")",
                        kContext);
      self->TakeOff(ad);
    });
  }

  // Ends the ad without an answer and clears it from the screen.
  void TakeOff(const std::shared_ptr<ScreenAd>& ad) {
    ad->ended = true;
    ++tally.abandoned;
    if (auto presenter = ad->presenter.lock()) presenter->DismissFullScreen();
  }
};

LocalAdNetwork::LocalAdNetwork(AdNetworkKind kind, LocalAdOptions options, std::optional<std::uint32_t> seed) {
  // Each network draws from its own stream, so one network's traffic does not shift another's.
  const std::uint32_t base = seed ? *seed : std::random_device{}();
  state_ = std::make_shared<State>(kind, std::move(options), base + 0x9E3779B9u * (std::uint32_t(kind) + 1));
}

LocalAdNetwork::~LocalAdNetwork() {
  // Answers still on their way keep the state; the strip must not point at a gone network.
  if (Strip().network == state_.get()) Strip() = {};
}

AdNetworkKind LocalAdNetwork::Kind() const { return state_->kind; }

void LocalAdNetwork::Initialize(const AdNetworkInitOptions&, AdNetworkInitDone onDone) {
  State& state = *state_;
  const bool fails = ++state.initCalls <= state.options.initFailures[size_t(state.kind)];
  ++state.tally.initializations;
  Later(state.options.initLatencySeconds, [self = state_, fails, onDone = std::move(onDone)] {
    if (fails) {
      eng::Log::Warning(std::string(self->Name()) + ": start-up failed", kContext);
      // AdMob completes without a status; the other networks never answer a failed start.
      if (self->kind == AdNetworkKind::Admob && onDone) onDone(false);
      return;
    }
    eng::Log::Info(std::string(self->Name()) + ": started (local stand-in)", kContext);
    if (onDone) onDone(true);
  });
}

void LocalAdNetwork::Load(AdFormat format, const std::string& unitId, const AdRequestExtras& extras,
                          AdLoadCallbacks callbacks, BannerPosition position) {
  State& state = *state_;
  ++state.tally.loads;
  if (unitId.empty()) {
    Later(0, [self = state_, callbacks = std::move(callbacks)] { self->AnswerLoadFailure(callbacks, kInvalidUnitId); });
    return;
  }
  if (format == AdFormat::Banner) {
    state.LoadBanner(unitId, extras.count("collapsible") > 0, std::move(callbacks), position);
    return;
  }
  state.LoadFullScreen(format, unitId, std::move(callbacks));
}

bool LocalAdNetwork::IsReady(AdFormat format, const std::string& unitId) {
  if (format == AdFormat::Banner) {
    auto it = state_->banners.find(unitId);
    return it != state_->banners.end() && it->second.created;
  }
  auto it = state_->loaded.find({format, unitId});
  return it != state_->loaded.end() && it->second;
}

void LocalAdNetwork::Show(AdFormat format, const std::string& unitId, const std::string& placement,
                          AdShowCallbacks callbacks) {
  State& state = *state_;
  ++state.tally.shows;
  if (format == AdFormat::Banner || !IsReady(format, unitId)) return state.FailShow(format, placement, std::move(callbacks), kNotReady);
  if (ScreenBusy()) return state.FailShow(format, placement, std::move(callbacks), kScreenBusy);
  state.loaded[{format, unitId}] = false;  // the show uses the ad up
  auto ad = std::make_shared<ScreenAd>();
  ad->format = format;
  ad->unitId = unitId;
  ad->placement = placement;
  ad->callbacks = std::move(callbacks);
  state.StartShow(ad);
}

void LocalAdNetwork::ShowBanner(const std::string& unitId, AdShowCallbacks callbacks) {
  State::BannerView& view = state_->banners[unitId];
  view.callbacks = std::move(callbacks);
  view.hidden = false;
  state_->RefreshBanner(unitId);
}

void LocalAdNetwork::HideBanner(const std::string& unitId) {
  auto it = state_->banners.find(unitId);
  if (it == state_->banners.end()) return;
  it->second.hidden = true;
  state_->RefreshBanner(unitId);
}

void LocalAdNetwork::DestroyBanner(const std::string& unitId) {
  if (state_->IsOnStrip(unitId)) state_->TakeStripDown();
  state_->banners.erase(unitId);
}

float LocalAdNetwork::BannerHeight(const std::string& unitId) {
  auto it = state_->banners.find(unitId);
  if (it == state_->banners.end()) return 0;
  const State::BannerView& view = it->second;
  return view.created && view.loaded && !view.hidden ? state_->BannerHeightPixels() : 0;
}

void LocalAdNetwork::AbandonShow(AdFormat format, const std::string& unitId) {
  auto ad = state_->screenAd.lock();
  if (!ad || ad->ended || ad->format != format || ad->unitId != unitId) return;
  state_->TakeOff(ad);
}

const LocalAdNetwork::Tally& LocalAdNetwork::Counts() const { return state_->tally; }

bool LocalAdNetwork::IsShowingFullScreen() const {
  auto ad = state_->screenAd.lock();
  return ad && !ad->ended;
}

const char* LocalAdNetwork::DisplayName(AdNetworkKind kind) {
  switch (kind) {
    case AdNetworkKind::Admob: return "AdMob";
    case AdNetworkKind::Applovin: return "AppLovin MAX";
    case AdNetworkKind::Fairbid: return "FairBid";
  }
  return "Unknown";
}

const char* LocalAdNetwork::PlatformName(AdNetworkKind kind) {
  switch (kind) {
    case AdNetworkKind::Admob: return "ADMOB";
    case AdNetworkKind::Applovin: return "APPLOVIN";
    case AdNetworkKind::Fairbid: return "FAIRBID";
  }
  return "UNKNOWN";
}

const char* LocalAdNetwork::RevenueFormat(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded_Video";
    case AdFormat::AppOpen: return "Open_Ad";
    case AdFormat::Banner: return "Banner";
  }
  return "Unknown";
}

}  // namespace platform
