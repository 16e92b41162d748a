#pragma once
// Runs the game: opens the display, then drives the engine's frame loop.
//   window   - polls SDL events (quit, resize, focus, background/foreground, mouse, touch,
//              keys), steps with the measured real delta (or the fixed one, --fixed-step),
//              renders, presents, and holds Time::TargetFrameRate() with vsync plus sleeping
//              (no busy wait). In the browser the page's display refresh calls each frame;
//   headless - steps a given number of frames with a fixed delta as fast as it can,
//              rendering into memory.
// With a capture path, the last frame is written as PNG before the program ends.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/present/Display.h"

union SDL_Event;

namespace eng {

class CommandLine;

struct AppOptions {
  DisplayOptions display;
  int frames = -1;          // stop after this many frames; -1 runs until quit (headless: kDefaultHeadlessFrames)
  std::string capturePath;  // PNG of the last frame
  float headlessDelta = 1.0f / 60.0f;  // also every window frame's step with fixedStep
  bool fixedStep = false;
  int64_t seed = -1;  // 0 or more: the game's chance is seeded with this (see core/Random.h)
  bool valid = true;        // false when the arguments could not be read (see error)
  std::string error;

  static constexpr int kDefaultHeadlessFrames = 60;
  // Declares the display flags on `commandLine`, filling this object when it parses:
  // --headless (or the headless variable, see Display::HeadlessRequested), --frames N, --capture FILE, --width W, --height H.
  void AddFlags(CommandLine& commandLine);
  // The display flags alone; anything else on the line is an error (see valid, error).
  static AppOptions FromArgs(int argc, char** argv);
};

class Application {
 public:
  explicit Application(AppOptions options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Opens the display and hooks drawing and input into the engine. False (logged) on failure.
  bool Open();
  // The loop the options ask for; returns the process exit code.
  int Run();
  // The window loop. In the browser it hands the thread to the page and does not return.
  int RunWindowLoop();
  int RunHeadless(int frames, float delta);

  // One window-event pass; false once the application should end.
  bool PumpEvents();
  // Handles one SDL event (also used by tests with synthetic events).
  void HandleEvent(const SDL_Event& event);

  const AppOptions& Options() const { return options_; }
  // The time a window frame takes to step, draw and present (not the wait for the next one),
  // averaged over the last frames; 0 before the first.
  static double RecentFrameWorkMilliseconds();
  long FramesRun() const { return framesRun_; }

 private:
  Vec2 WindowToPixels(float x, float y) const;
  void BeginWindowLoop();
  // One window frame; false once the loop should end (quit, the last of --frames).
  bool WindowFrame();
  void SleepOffFrameRest() const;
  static void NoteFrameWork(double seconds);
#ifdef __EMSCRIPTEN__
  static void BrowserFrame(void* self);
#endif
  bool CaptureIfDue();
  AppOptions options_;
  bool open_ = false;
  bool quit_ = false;
  long framesRun_ = 0;
  uint64_t lastCounter_ = 0;
  int exitCode_ = 0;
};

}  // namespace eng
