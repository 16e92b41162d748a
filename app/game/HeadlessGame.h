#pragma once
// The real game on the headless display, driven frame by frame on the fixed clock: tests, the
// benchmarks and the tools open it, tap it, step it and read its state, logs and pictures.
// Opening boots the game on the process as it stands (fresh, or reset with ResetProcess, with
// any test doubles installed); closing resets the process.
#include <filesystem>
#include <functional>
#include <string>

#include "app/game/Boot.h"
#include "app/game/GameScene.h"

namespace eng {
class Object;
}
namespace nGameplay {
class Tube;
}

namespace game {

struct HeadlessOptions {
  std::filesystem::path dataDir;  // the player's data folder (required)
  int width = 540, height = 960;
  bool startFlow = true;  // false: nothing starts by itself; the caller loads levels
  bool quiet = false;     // no console log
  // Open returns once the game scene is built and the loading screen has gone (the first frame
  // a player could tap); off, it returns at once with the loading screen up.
  bool waitUntilLoaded = true;
  GameSwitches switches;  // capture build, developer tools
};

class HeadlessGame {
 public:
  explicit HeadlessGame(HeadlessOptions options);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // Opens the headless display and boots the game; false (logged) when the display cannot open
  // or (waiting) the game does not finish loading.
  bool Open();
  void Close();

  // The game scene, filled in as it builds (complete once IsGameSceneLoaded).
  GameScene& Scene() { return LoadedGameScene(); }
  nGameplay::Tube& TubeAt(size_t index) const;

  void Step(int frames = 1);
  void StepSeconds(float seconds);
  bool RunUntil(const std::function<bool()>& condition, int maxFrames);
  // A tap on a tube's tap area, then two frames.
  void TapTube(size_t index);
  // A tap in the middle of a UI element on screen, then two frames; false when it is not shown.
  bool TapButton(const eng::Object* button);
  bool WaitUntilPlaying(int maxFrames = 600);
  // Steps until the game scene is built and the loading screen has gone; false when maxFrames
  // ran out first.
  bool WaitUntilLoaded(int maxFrames = 600);
  bool Capture(const std::filesystem::path& png) const;

 private:
  HeadlessOptions options_;
  bool open_ = false;
};

}  // namespace game
