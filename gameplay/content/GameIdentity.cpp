/*
 * Builds the engine's identity record from fixed strings and installs it.
 */
#include "gameplay/content/GameIdentity.h"

namespace nContent {

eng::AppIdentity GameIdentity() { return {"tubesort", "Tube Sort", "TUBESORT", "tubesort"}; }

void UseGameIdentity() { eng::AppIdentity::Set(GameIdentity()); }

}  // namespace nContent
