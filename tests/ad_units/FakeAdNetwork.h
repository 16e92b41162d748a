#pragma once
// A scripted ad network for the unit tests: it records every call and answers only when the test
// says so (loads, shows), or at once inside the call when told to (a network breaking its
// contract). Banner views are kept per unit id with a height.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/AdNetworkService.h"

namespace adunits_test {

class FakeAdNetwork : public platform::AdNetworkService {
 public:
  struct LoadCall {
    platform::AdFormat format;
    std::string unitId;
    platform::AdRequestExtras extras;
    platform::BannerPosition position;
    platform::AdLoadCallbacks callbacks;
    bool answered = false;
  };
  struct ShowCall {
    platform::AdFormat format;
    std::string unitId;
    std::string placement;
    platform::AdShowCallbacks callbacks;
  };

  explicit FakeAdNetwork(platform::AdNetworkKind kind) : kind_(kind) {}

  // Answer inside Load: true loads, false fails (nothing: answer when the test says).
  std::optional<bool> answerLoadsInsideCall;
  float bannerHeight = 150;

  std::vector<LoadCall> loads;
  std::vector<ShowCall> shows;
  std::vector<std::string> calls;  // "show-banner:id", "hide-banner:id", "destroy-banner:id", "abandon:id"
  std::vector<platform::AdNetworkInitOptions> inits;
  std::vector<platform::AdNetworkInitDone> initAnswers;
  std::set<std::string> ready;  // unit ids with a loaded ad

  platform::AdNetworkKind Kind() const override { return kind_; }
  void Initialize(const platform::AdNetworkInitOptions& options, platform::AdNetworkInitDone onDone) override {
    inits.push_back(options);
    initAnswers.push_back(std::move(onDone));
  }
  void Load(platform::AdFormat format, const std::string& unitId, const platform::AdRequestExtras& extras,
            platform::AdLoadCallbacks callbacks, platform::BannerPosition position) override {
    loads.push_back({format, unitId, extras, position, std::move(callbacks)});
    if (answerLoadsInsideCall) AnswerLoad(loads.size() - 1, *answerLoadsInsideCall);
  }
  bool IsReady(platform::AdFormat, const std::string& unitId) override { return ready.count(unitId) > 0; }
  void Show(platform::AdFormat format, const std::string& unitId, const std::string& placement,
            platform::AdShowCallbacks callbacks) override {
    ready.erase(unitId);  // used up by the show
    shows.push_back({format, unitId, placement, std::move(callbacks)});
  }
  void AbandonShow(platform::AdFormat, const std::string& unitId) override { calls.push_back("abandon:" + unitId); }
  void ShowBanner(const std::string& unitId, platform::AdShowCallbacks callbacks) override {
    calls.push_back("show-banner:" + unitId);
    bannerCallbacks[unitId] = std::move(callbacks);
  }
  void HideBanner(const std::string& unitId) override { calls.push_back("hide-banner:" + unitId); }
  void DestroyBanner(const std::string& unitId) override {
    calls.push_back("destroy-banner:" + unitId);
    ready.erase(unitId);
  }
  float BannerHeight(const std::string& unitId) override { return ready.count(unitId) ? bannerHeight : 0; }

  // Answers load call `index` (default: the latest unanswered one).
  void AnswerLoad(size_t index, bool loaded, const std::string& error = "no fill") {
    LoadCall& call = loads.at(index);
    call.answered = true;
    if (loaded) {
      ready.insert(call.unitId);
      if (call.callbacks.onLoaded) call.callbacks.onLoaded();
    } else if (call.callbacks.onFailedToLoad) {
      call.callbacks.onFailedToLoad(error);
    }
  }
  bool AnswerLatestLoad(bool loaded, const std::string& error = "no fill") {
    for (size_t i = loads.size(); i-- > 0;)
      if (!loads[i].answered) {
        AnswerLoad(i, loaded, error);
        return true;
      }
    return false;
  }
  int Requests(const std::string& unitId) const {
    int n = 0;
    for (auto& l : loads) n += l.unitId == unitId;
    return n;
  }
  int Count(const std::string& call) const {
    int n = 0;
    for (auto& c : calls) n += c == call;
    return n;
  }
  const platform::AdShowCallbacks& LastShow() const { return shows.back().callbacks; }

  std::map<std::string, platform::AdShowCallbacks> bannerCallbacks;

 private:
  platform::AdNetworkKind kind_;
};

}  // namespace adunits_test
