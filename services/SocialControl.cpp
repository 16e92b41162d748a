#include "services/SocialControl.h"

#include "engine/core/Log.h"
#include "framework/utilities/StoreLink.h"
#include "monetization/Advertising.h"

namespace nController {

bool SocialControl::Rate() {
  if (Vantor::C::GotoStore()) {
    // The player comes back from the store page: that resume shows no app-open ad.
    Vantor::Monetization::Advertising::ExpectOutsideTrip();
    return true;
  }
  eng::Log::Error("SocialControl: the store page could not be opened");
  return false;
}

}  // namespace nController
