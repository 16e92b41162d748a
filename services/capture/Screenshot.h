#pragma once
// The S key: levels 501 to 1000 as seen (counter 500 to 999), each pictured 0.8 s of game time
// after it starts as a 1080 x 1920 picture of the main camera on a transparent background, saved
// as "<level as seen>.png" (501.png to 1000.png).
#include <filesystem>

#include "services/capture/LevelCaptureRun.h"

namespace eng {
class Camera;
}

namespace nCapture {

class Screenshot : public LevelCaptureRun {
 public:
  static constexpr int kKey = 's';
  static constexpr int kFirstLevel = 500, kLastLevel = 999;
  static constexpr float kWaitSeconds = 0.8f;
  static constexpr int kWidth = 1080, kHeight = 1920;

  Screenshot() : LevelCaptureRun(kKey, kFirstLevel, kLastLevel, kWaitSeconds) {}

  // Renders `camera` once at width x height over a transparent clear and writes a PNG with its
  // alpha to savePath; the camera and the screen are left as they were.
  static bool TakeTransparentScreenshot(const eng::Camera& camera, int width, int height,
                                        const std::filesystem::path& savePath);

 protected:
  bool TakePicture(int level) override;
  std::string ToolName() const override { return "Screenshot"; }
};

}  // namespace nCapture
