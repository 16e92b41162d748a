/*
 * Opens, resizes and closes the process's one drawing surface, either an SDL window or a software
 * renderer on a memory surface. The static methods share the single state g. Init settles the mode
 * first, looks for a display before and after the video system starts, then builds the window or
 * surface with its renderer; a step that fails undoes the earlier ones. Shutdown releases things
 * in reverse order. The generation counter rises with each new renderer and each Shutdown, which
 * tells owners of older textures to upload again.
 */
#include "engine/present/Display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"
#include "engine/present/Renderer.h"

namespace eng {

namespace {
// videoStarted and imageStarted record what was really started, so a shutdown stops just that.
// window is set in window mode and surface in headless mode, never both. An override of 0 means
// none.
struct DisplayState {
  bool open = false;
  bool headless = false;
  bool videoStarted = false;
  bool imageStarted = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;
  int width = Display::kDefaultWidth;
  int height = Display::kDefaultHeight;
  int overrideWidth = 0;
  int overrideHeight = 0;
  uint64_t generation = 0;
};
// Plain data: it must stay readable while static objects (cached textures) are torn down.
DisplayState g;

std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// SDL's drivers that draw nowhere: it falls back to them when no display answers.
bool IsInvisibleDriver(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

// After the video system started: the window would be drawn nowhere.
bool WindowHasNoDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string reason = Display::NoWindowReason(WindowEnvironment::FromProcess(), driver ? driver : "");
  if (reason.empty()) return false;
  Log::Error(reason);
  return true;
}

bool StartVideo(bool headless) {
  if (headless) {
    // No display and no sound device are needed, nor wanted, in tests and tools.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The 0 keeps an audio driver already set in the environment, while the 1 above replaces any
    // video driver.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (!headless) {
      Log::Error(SdlError("Could not start the video system"));
      return false;
    }
    // The software renderer draws into memory and needs no video driver.
    Log::Warning(SdlError("Headless display without a video driver"));
    // videoStarted stays false here, so StopVideo will not quit a subsystem that never started.
    return true;
  }
  g.videoStarted = true;
  return true;
}

void StopVideo() {
  if (g.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  g.videoStarted = false;
}

void StartImageLoader() {
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
    Log::Warning(std::string("PNG support could not be started: ") + IMG_GetError());
  else
    g.imageStarted = true;
}

bool CreateHeadless(int width, int height) {
  g.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!g.surface) {
    Log::Error(SdlError("Could not create the headless surface"));
    return false;
  }
  g.renderer = SDL_CreateSoftwareRenderer(g.surface);
  if (!g.renderer) {
    Log::Error(SdlError("Could not create the software renderer"));
    SDL_FreeSurface(g.surface);
    g.surface = nullptr;
    return false;
  }
  g.width = width;
  g.height = height;
  ++g.generation;
  return true;
}

void DestroyHeadless() {
  if (g.renderer) SDL_DestroyRenderer(g.renderer);
  if (g.surface) SDL_FreeSurface(g.surface);
  g.renderer = nullptr;
  g.surface = nullptr;
}

bool CreateWindowed(const DisplayOptions& options) {
  // With this flag the drawing area can hold more pixels than the window size asked for: at a
  // display scale of 2, a 540x960 window may have 1080x1920 pixels. RefreshSize at the end
  // therefore reads the real size from the renderer.
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  const std::string title = options.title.empty() ? AppIdentity::Current().title : options.title;
  g.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, flags);
  if (!g.window) {
    Log::Error(SdlError("Could not open the window"));
    return false;
  }
  Uint32 rendererFlags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
  if (options.vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
  g.renderer = SDL_CreateRenderer(g.window, -1, rendererFlags);
  if (!g.renderer) {
    Log::Warning(SdlError("No accelerated renderer, using the software one"));
    g.renderer = SDL_CreateRenderer(g.window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!g.renderer) {
    Log::Error(SdlError("Could not create a renderer"));
    SDL_DestroyWindow(g.window);
    g.window = nullptr;
    return false;
  }
  ++g.generation;
  Display::RefreshSize();
  return true;
}
}  // namespace

bool Display::Init(const DisplayOptions& options) {
  // Closing comes before the size check, so a call with a bad size still ends an open display.
  if (g.open) Shutdown();
  if (options.width <= 0 || options.height <= 0) {
    Log::Error("Display size must be positive, got " + std::to_string(options.width) + "x" +
               std::to_string(options.height));
    return false;
  }
  // The environment switch wins, so tests and tools never open a window by accident.
  const bool headless = options.headless || HeadlessRequested();
  if (!headless) {
    if (std::string reason = NoWindowReason(WindowEnvironment::FromProcess()); !reason.empty()) {
      Log::Error(reason);
      return false;
    }
  }
  if (!StartVideo(headless)) return false;
  // Asked again because the environment can't tell everything: DISPLAY may name a server that does
  // not answer, and SDL then settles on a driver that draws nowhere.
  if (!headless && WindowHasNoDisplay()) {
    StopVideo();
    return false;
  }
  // Linear filtering for every texture created from now on; crisp pictures are built at the
  // size they are shown at, so filtering only smooths edges and rotations.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  StartImageLoader();
  // Set before the surface or window is made, because Shutdown picks its branch by this flag when
  // making them fails.
  g.headless = headless;
  const bool made = headless ? CreateHeadless(options.width, options.height) : CreateWindowed(options);
  if (!made) {
    Shutdown();
    return false;
  }
  // The blend mode belongs to the renderer, so each new one needs it; Resize does the same for its
  // new headless renderer.
  SDL_SetRenderDrawBlendMode(g.renderer, SDL_BLENDMODE_BLEND);
  g.open = true;
  return true;
}

void Display::Shutdown() {
  // Each pointer is tested, so this also works when closed or after an Init that stopped halfway.
  // The renderer goes before the window or surface it draws to.
  if (g.headless) {
    DestroyHeadless();
  } else {
    if (g.renderer) SDL_DestroyRenderer(g.renderer);
    if (g.window) SDL_DestroyWindow(g.window);
    g.renderer = nullptr;
    g.window = nullptr;
  }
  if (g.imageStarted) IMG_Quit();
  g.imageStarted = false;
  StopVideo();
  g.open = false;
  g.headless = false;
  g.overrideWidth = g.overrideHeight = 0;
  // Textures made for this renderer are gone with it; their next use uploads them again.
  ++g.generation;
}

bool Display::IsOpen() { return g.open; }
bool Display::IsHeadless() { return g.headless; }

// Starts at 1 to skip the program name and wants the exact word. Init calls this without
// arguments, so there just the environment variable is looked at.
bool Display::HeadlessRequested(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (argv && argv[i] && std::strcmp(argv[i], "--headless") == 0) return true;
  return AppIdentity::Current().EnvValue("HEADLESS") == "1";
}

WindowEnvironment WindowEnvironment::FromProcess() {
#ifdef __EMSCRIPTEN__
  return {"", "", "emscripten"};  // the page's canvas is the window
#endif
  return {EnvironmentValue("DISPLAY"), EnvironmentValue("WAYLAND_DISPLAY"), EnvironmentValue("SDL_VIDEODRIVER")};
}

// A driver set by hand ends the question at once. Before SDL starts, the test is whether a display
// variable is set; afterwards, whether the chosen driver is an invisible one. DISPLAY=:0 with no
// driver yet gives an empty answer, but DISPLAY=:0 with the driver offscreen gives "could not be
// reached".
std::string Display::NoWindowReason(const WindowEnvironment& environment, std::string_view chosenDriver) {
  if (!environment.videoDriver.empty()) return {};
  const bool noDisplayNamed = environment.display.empty() && environment.waylandDisplay.empty();
  if (chosenDriver.empty() ? !noDisplayNamed : !IsInvisibleDriver(chosenDriver)) return {};
  const std::string what = noDisplayNamed ? "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set)"
                                          : "The display could not be reached";
  return what + ": run with --headless or " + AppIdentity::Current().EnvName("HEADLESS") +
         "=1 to play without a window";
}

int Display::Width() { return g.width; }
int Display::Height() { return g.height; }

Vec2 Display::TargetSize() {
  if (g.overrideWidth > 0 && g.overrideHeight > 0) return {float(g.overrideWidth), float(g.overrideHeight)};
  return Size();
}

void Display::SetTargetSizeOverride(int width, int height) {
  g.overrideWidth = width;
  g.overrideHeight = height;
}

void Display::ClearTargetSizeOverride() { g.overrideWidth = g.overrideHeight = 0; }

SDL_Renderer* Display::Renderer() { return g.renderer; }
SDL_Window* Display::Window() { return g.window; }
SDL_Surface* Display::HeadlessSurface() { return g.surface; }

void Display::Present() {
  if (!g.renderer) return;
  if (g.headless)
    SDL_RenderFlush(g.renderer);
  else if (Renderer::LastStats().drawn)
    SDL_RenderPresent(g.renderer);  // an undrawn frame keeps showing the last one
}

bool Display::Resize(int width, int height) {
  if (!g.open || width <= 0 || height <= 0) return false;
  if (g.headless) {
    // The new renderer raises the generation, so textures upload again. If making it fails,
    // renderer and surface stay null and the display counts as closed.
    DestroyHeadless();
    if (!CreateHeadless(width, height)) {
      g.open = false;
      return false;
    }
    SDL_SetRenderDrawBlendMode(g.renderer, SDL_BLENDMODE_BLEND);
    return true;
  }
  SDL_SetWindowSize(g.window, width, height);
  RefreshSize();
  return true;
}

void Display::RefreshSize() {
  // Headless sizes are set by CreateHeadless. A failed or zero reading keeps the last size, so
  // Aspect does not come to divide by zero.
  if (!g.renderer || g.headless) return;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(g.renderer, &w, &h) == 0 && w > 0 && h > 0) {
    g.width = w;
    g.height = h;
  }
}

uint64_t Display::Generation() { return g.generation; }

float Display::Dpi() {
  if (g.headless || !g.window) return 96.0f;
  float ddpi = 0;
  const int index = SDL_GetWindowDisplayIndex(g.window);
  if (index >= 0 && SDL_GetDisplayDPI(index, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) return ddpi;
  return 96.0f;
}

Rect Display::SafeArea() { return {0, 0, float(g.width), float(g.height)}; }

}  // namespace eng
