/*
 * Renders a camera's view at the window's current size and saves it as a PNG; a level run gets
 * here through TakePicture, which only supplies the name.
 */
#include "services/capture/CaptureScreen.h"

#include "engine/core/Log.h"
#include "engine/present/Camera.h"
#include "engine/present/Capture.h"
#include "engine/present/Display.h"

namespace nCapture {

bool CaptureScreen::Capture(const std::string& fileName) {
  // Looked up for each picture, so a main camera replaced between levels is followed.
  const eng::Camera* view = camera ? camera : eng::Camera::Main();
  if (!view) {
    eng::Log::Error("CaptureScreen: there is no camera to capture " + fileName);
    return false;
  }
  const eng::Image picture = eng::Capture::RenderCamera(*view, eng::Display::Width(), eng::Display::Height());
  return picture.SavePng(folder / (fileName + ".png"));
}

bool CaptureScreen::TakePicture(int level) { return Capture("Level " + std::to_string(level)); }

}  // namespace nCapture
