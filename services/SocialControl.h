#pragma once
// The game's store page and share entry point, one instance kept across scene loads (a later
// one removes its own object).
#include "ui/toolkit/Singleton.h"

namespace nController {

class SocialControl : public lib::tarn::sSingleton<SocialControl> {
 public:
  SocialControl() { KeepAcrossScenes = true; }

  // Opens the game's store page (its https address from the store settings) through the URL
  // opener; false (logged) when there is no address or the opener refused it.
  bool Rate();
  // Sharing is not offered on the desktop or the web: nothing happens.
  void Share() {}
};

}  // namespace nController
