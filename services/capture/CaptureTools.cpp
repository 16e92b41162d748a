/*
 * Puts both capture tools on one new object and gives each its own folder, so their pictures stay
 * apart. The returned struct merely points at components attached to that object.
 */
#include "services/capture/CaptureTools.h"

#include "engine/core/Paths.h"
#include "services/capture/CaptureScreen.h"
#include "services/capture/Screenshot.h"

namespace nCapture {

CaptureTools BuildCaptureTools(eng::World& world, std::filesystem::path folder) {
  if (folder.empty()) folder = eng::Paths::DataDir() / "Capture";
  auto& object = world.CreateObject("CaptureTools");
  CaptureTools tools;
  tools.captureScreen = &object.AddComponent<CaptureScreen>();
  tools.captureScreen->folder = folder;
  tools.screenshot = &object.AddComponent<Screenshot>();
  tools.screenshot->folder = folder / "Screenshots";
  return tools;
}

}  // namespace nCapture
