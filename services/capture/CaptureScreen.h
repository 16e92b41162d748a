#pragma once
// The C key: the first ten levels, each pictured from the main camera at the window's pixel size
// 1.5 s of game time after it starts, as "Level <counter>.png" (counter 0 is level 1 as seen).
#include <string>

#include "services/capture/LevelCaptureRun.h"

namespace eng {
class Camera;
}

namespace nCapture {

class CaptureScreen : public LevelCaptureRun {
 public:
  static constexpr int kKey = 'c';
  static constexpr int kFirstLevel = 0, kLastLevel = 9;
  static constexpr float kWaitSeconds = 1.5f;

  const eng::Camera* camera = nullptr;  // none: the main camera at the moment of the picture

  CaptureScreen() : LevelCaptureRun(kKey, kFirstLevel, kLastLevel, kWaitSeconds) {}

  // Renders the camera's view (the board and its background, not the screens' overlay) and
  // writes it as folder / (fileName + ".png").
  bool Capture(const std::string& fileName);

 protected:
  bool TakePicture(int level) override;
  std::string ToolName() const override { return "CaptureScreen"; }
};

}  // namespace nCapture
