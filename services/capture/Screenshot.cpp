/*
 * Takes the fixed-size pictures of its level run with a transparent clear colour, so pixels that
 * nothing is drawn on stay see-through in the PNG.
 */
#include "services/capture/Screenshot.h"

#include "engine/core/Log.h"
#include "engine/present/Camera.h"
#include "engine/present/Capture.h"

namespace nCapture {

bool Screenshot::TakeTransparentScreenshot(const eng::Camera& camera, int width, int height,
                                           const std::filesystem::path& savePath) {
  const eng::Image picture = eng::Capture::RenderCamera(camera, width, height, eng::Color::Clear());
  return picture.SavePng(savePath);
}

bool Screenshot::TakePicture(int level) {
  const eng::Camera* camera = eng::Camera::Main();
  if (!camera) {
    eng::Log::Error("Screenshot: there is no main camera");
    return false;
  }
  // The counter is zero-based and the name is the level as seen: 500 is saved as "501.png".
  return TakeTransparentScreenshot(*camera, kWidth, kHeight, folder / (std::to_string(level + 1) + ".png"));
}

}  // namespace nCapture
