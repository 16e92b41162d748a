/*
 * Runs the game without a window: Open brings up the display, renderer and input before booting
 * the game, and Close takes it down again. In between, the caller alternates taps with frame
 * steps, since a tap is only injected and needs frames to take effect. The display, the log
 * setting and the loaded scene belong to the process, not to this object.
 */
#include "app/game/HeadlessGame.h"

#include "app/game/Taps.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/Capture.h"
#include "engine/present/Display.h"
#include "engine/present/Input.h"
#include "engine/present/Renderer.h"
#include "gameplay/GameplayController.h"
#include "gameplay/Tube.h"
#include "gameplay/TubeContainer.h"

namespace game {

HeadlessGame::HeadlessGame(HeadlessOptions options) : options_(std::move(options)) {}

HeadlessGame::~HeadlessGame() { Close(); }

bool HeadlessGame::Open() {
  // Closes this object's earlier game; on a first Open it does nothing, so test doubles already
  // installed stay.
  Close();
  eng::Log::SetConsoleEnabled(!options_.quiet);
  eng::DisplayOptions display;
  display.headless = true;
  display.width = options_.width;
  display.height = options_.height;
  if (!eng::Display::Init(display)) {
    eng::Log::Error("The headless display cannot open");
    return false;
  }
  eng::Renderer::EnsureInstalled();
  eng::Input::EnsureInstalled();
  // Set before Boot, so that Close or the destructor also cleans up when loading times out below.
  open_ = true;
  BootOptions boot;
  boot.dataDir = options_.dataDir;
  boot.startFlow = options_.startFlow;
  boot.switches = options_.switches;
  Boot(boot);
  if (options_.waitUntilLoaded && !WaitUntilLoaded()) {
    eng::Log::Error("The game did not finish loading");
    return false;
  }
  return true;
}

void HeadlessGame::Close() {
  // Lets the destructor follow an explicit Close without resetting the process twice.
  if (!open_) return;
  open_ = false;
  ResetProcess();
  eng::Display::Shutdown();  // the next game opens a fresh display of its own size
  eng::Log::SetConsoleEnabled(true);
}

nGameplay::Tube& HeadlessGame::TubeAt(size_t index) const { return *LoadedGameScene().container->AllTubes.at(index); }

void HeadlessGame::Step(int frames) { eng::FrameRunner::Run(frames); }

void HeadlessGame::StepSeconds(float seconds) { eng::FrameRunner::RunSeconds(seconds); }

bool HeadlessGame::RunUntil(const std::function<bool()>& condition, int maxFrames) {
  return eng::FrameRunner::RunUntil(condition, maxFrames);
}

void HeadlessGame::TapTube(size_t index) {
  // The game:: prefix picks the free function, which the member of the same name hides.
  game::TapTube(TubeAt(index));
  Step(2);
}

bool HeadlessGame::TapButton(const eng::Object* button) {
  if (!game::TapButton(button)) return false;
  Step(2);
  return true;
}

bool HeadlessGame::WaitUntilPlaying(int maxFrames) {
  // The gameplay pointer is null until the scene build reaches the controllers, so it is tested
  // first.
  return RunUntil([this] { return Scene().gameplay && Scene().gameplay->IsPlaying; }, maxFrames);
}

bool HeadlessGame::WaitUntilLoaded(int maxFrames) {
  return RunUntil([] { return IsLoaded(); }, maxFrames);
}

bool HeadlessGame::Capture(const std::filesystem::path& png) const { return eng::Capture::SaveScreen(png); }

}  // namespace game
