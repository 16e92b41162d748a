#pragma once
// The developer tools of a game scene started with them: the capture keys (C: CaptureScreen, S:
// Screenshot), both writing below `folder` (empty: "Capture" in the player's data folder).
#include <filesystem>

#include "engine/core/Engine.h"

namespace nCapture {

class CaptureScreen;
class Screenshot;

struct CaptureTools {
  CaptureScreen* captureScreen = nullptr;
  Screenshot* screenshot = nullptr;
};

// CaptureScreen's pictures go to folder itself, Screenshot's to folder / "Screenshots".
CaptureTools BuildCaptureTools(eng::World& world, std::filesystem::path folder);

}  // namespace nCapture
