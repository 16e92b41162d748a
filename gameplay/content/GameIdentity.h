#pragma once
// The game's identity as the engine shows and looks for it: the window title "Tube Sort", the
// environment variables TUBESORT_HEADLESS, TUBESORT_DATA_DIR and TUBESORT_ASSETS, and the data
// folder ~/.local/share/tubesort. Set once at start, before the display or any file opens.
#include "engine/core/AppIdentity.h"

namespace nContent {

eng::AppIdentity GameIdentity();
void UseGameIdentity();

}  // namespace nContent
