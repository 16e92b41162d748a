#include "services/SocialControl.h"

#include "engine/core/Log.h"
#include "framework/utilities/StoreLink.h"

namespace nController {

bool SocialControl::Rate() {
  if (Vantor::C::GotoStore()) return true;
  eng::Log::Error("SocialControl: the store page could not be opened");
  return false;
}

}  // namespace nController
