#pragma once
// The drawing surface: an SDL2 window with an accelerated, vsynced renderer, or a headless
// software renderer drawing into an RGBA memory surface (no window, dummy video and audio).
// Everything that draws goes through Display::Renderer(); both backends run the same code.
//
// Screen space is in pixels of the drawing area: origin at the top-left corner, y pointing down.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

// What the environment says about showing a window.
struct WindowEnvironment {
  std::string display;         // $DISPLAY (X11)
  std::string waylandDisplay;  // $WAYLAND_DISPLAY
  std::string videoDriver;     // $SDL_VIDEODRIVER: a driver chosen by hand is trusted
  static WindowEnvironment FromProcess();
};

struct DisplayOptions {
  bool headless = false;
  int width = 540;   // portrait 9:16 by default
  int height = 960;
  std::string title;  // empty: the title of the AppIdentity
  bool vsync = true;       // window only
  bool resizable = true;   // window only
};

class Display {
 public:
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;

  // Opens the backend (headless also when HeadlessRequested); a second call closes the first.
  // Failures are logged and answered false; so is a window with no display to show it on (SDL
  // would otherwise draw it nowhere and the program would run unseen). While closed, sizes report
  // the default portrait size, so camera maths works without a display.
  static bool Init(const DisplayOptions& options);
  static void Shutdown();
  static bool IsOpen();
  static bool IsHeadless();
  // True for a `--headless` argument or PREFIX_HEADLESS=1 in the environment (PREFIX: the
  // environment prefix of the AppIdentity).
  static bool HeadlessRequested(int argc = 0, char** argv = nullptr);
  // Why a window cannot be shown, in one line that says how to run headless; empty when it can.
  // `chosenDriver` is the video driver SDL settled on, once it has started (empty before).
  static std::string NoWindowReason(const WindowEnvironment& environment, std::string_view chosenDriver = {});

  // Size of the drawing area in pixels (the default portrait size while closed).
  static int Width();
  static int Height();
  static Vec2 Size() { return {float(Width()), float(Height())}; }
  static float Aspect() { return float(Width()) / float(Height()); }
  // Size of what is being drawn into right now: the display, or an off-screen capture target.
  static Vec2 TargetSize();

  static SDL_Renderer* Renderer();
  static SDL_Window* Window();           // null when headless
  static SDL_Surface* HeadlessSurface(); // null with a window

  // Shows the finished frame (window; a frame the renderer left undrawn because nothing changed
  // is not shown, the window keeps the last one); flushes the drawing into memory (headless).
  static void Present();
  // Headless: a new surface of this size. Window: resizes the window.
  static bool Resize(int width, int height);
  // Re-reads the drawing area's size after the window changed (resize event).
  static void RefreshSize();

  // Bumped every time a renderer is created: textures made for an older one upload again.
  static uint64_t Generation();

  // Dots per inch of the screen (96 headless or when unknown).
  static float Dpi();
  // The part of the screen free of notches and system bars, in screen pixels (the whole area here).
  static Rect SafeArea();

  // Used by off-screen rendering (capture): the size reported by TargetSize while it draws.
  static void SetTargetSizeOverride(int width, int height);
  static void ClearTargetSizeOverride();
};

}  // namespace eng
