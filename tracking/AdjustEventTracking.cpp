/*
 * Turns game progress into attribution events. Each table pairs a number with a pointer to the
 * token to send when that number comes up. Won levels look up the level number directly, while ads
 * and seasons first raise a stored counter and look up its new value. Both paths end in
 * LogAdjustEvent, which passes the token to AdjustTracking.
 */
#include "tracking/AdjustEventTracking.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "playerdata/StoreLayout.h"
#include "tracking/attribution/AdjustTracking.h"

namespace nTracker {
namespace {

using Count = lib::tarn::PersistentDataObject::PrefsValue<int>;
using Milestone = std::pair<int, const std::string*>;

// Matches by equality, not by "reached or passed": a level of 35 finds nothing in kLevelWins, and
// the null result means there is nothing to send.
template <size_t N>
const std::string* TokenAt(const Milestone (&milestones)[N], int count) {
  for (const auto& [threshold, token] : milestones)
    if (threshold == count) return token;
  return nullptr;
}

template <size_t N>
void CountAndSend(Count& count, const Milestone (&milestones)[N]) {
  // Stored before the lookup, so the value compared is the one read back from the holder. A stored
  // 4 becomes 5 and sends fs_force_ad_success_5; the next call stores 6 and sends nothing.
  count.Value(count.Value() + 1);
  if (const std::string* token = TokenAt(milestones, count.Value())) AdjustEventTracking::LogAdjustEvent(*token);
}

using T = AdjustEventTracking;

// The tables hold addresses, not copies, so a token string assigned later is the one that gets
// sent.
const Milestone kLevelWins[] = {{30, &T::fs_level_win_30}, {40, &T::fs_level_win_40}, {50, &T::fs_level_win_50},
                                {60, &T::fs_level_win_60}, {70, &T::fs_level_win_70}, {80, &T::fs_level_win_80}};
const Milestone kForceAds[] = {{5, &T::fs_force_ad_success_5},   {10, &T::fs_force_ad_success_10},
                               {15, &T::fs_force_ad_success_15}, {20, &T::fs_force_ad_success_20},
                               {25, &T::fs_force_ad_success_25}, {30, &T::fs_force_ad_success_30}};
const Milestone kRewardedAds[] = {{1, &T::fs_reward_ad_success_1}, {2, &T::fs_reward_ad_success_2},
                                  {3, &T::fs_reward_ad_success_3}, {4, &T::fs_reward_ad_success_4},
                                  {5, &T::fs_reward_ad_success_5}};
const Milestone kSessions[] = {{1, &T::fs_total_session_1}, {2, &T::fs_total_session_2}, {3, &T::fs_total_session_3},
                               {4, &T::fs_total_session_4}, {5, &T::fs_total_session_5}};

}  // namespace

Count& AdjustEventTracking::ForceAdsCount() {
  // The holder is made on the first call and then shared, so the returned reference stays valid
  // between calls.
  static auto value = nController::StoreLayout::kForceAdsCount.Holder();
  return value;
}

Count& AdjustEventTracking::RewardeAdsCount() {
  static auto value = nController::StoreLayout::kRewardedAdsCount.Holder();
  return value;
}

Count& AdjustEventTracking::SeasonCount() {
  static auto value = nController::StoreLayout::kSeasonCount.Holder();
  return value;
}

void AdjustEventTracking::OnWinLevel(int level) {
  if (const std::string* token = TokenAt(kLevelWins, level)) LogAdjustEvent(*token);
}

void AdjustEventTracking::OnForceAdsSuccess() {
  eng::Log::Info("OnForceAdsSuccess");
  CountAndSend(ForceAdsCount(), kForceAds);
}

void AdjustEventTracking::OnRewardedAdsSuccess() {
  eng::Log::Info("OnRewardedAdsSuccess");
  CountAndSend(RewardeAdsCount(), kRewardedAds);
}

void AdjustEventTracking::OnIncreaseSeason() {
  eng::Log::Info("OnIncreaseSeason");
  // The season counter drives the session tokens: a stored 2 becomes 3 and sends
  // fs_total_session_3.
  CountAndSend(SeasonCount(), kSessions);
}

void AdjustEventTracking::LogEventPaidAdImpression() { LogAdjustEvent(paid_ad_impression); }

void AdjustEventTracking::LogAdjustEvent(const std::string& token) { Vantor::Tracking::AdjustTracking::TrackEvent(token); }

}  // namespace nTracker
