/*
 * Records a FairBid full-screen show that ended because no ad was ready.
 */
#include "monetization/units/FairBidAdUnit.h"

namespace Vantor::Monetization {

void FairBidInter::OnShowEnded(ShowEnd how, const std::string& error) {
  (void)error;
  if (how == ShowEnd::NotReady) TrackEventShowAdsFailNotReady();
}

}  // namespace Vantor::Monetization
