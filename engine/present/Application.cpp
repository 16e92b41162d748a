#include "engine/present/Application.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>

#include "engine/core/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/present/Capture.h"
#include "engine/present/Input.h"
#include "engine/present/Renderer.h"

namespace eng {

namespace {
// A longer stall (debugger, window drag) is reported as this, so the game does not jump.
constexpr double kLongestMeasuredDelta = 0.25;
}  // namespace

void AppOptions::AddFlags(CommandLine& commandLine) {
  commandLine.Switch("--headless", display.headless, "no window: draw into memory (also TUBESORT_HEADLESS=1)")
      .Number("--frames", "N", frames, "stop after N frames", 1)
      .Text("--capture", "FILE", capturePath, "write a PNG of the last frame")
      .Switch("--fixed-step", fixedStep, "advance every window frame by 1/60 s, whatever the clock says")
      .Number("--seed", "N", seed, "seed the game's chance (sound pitch, hints, random picks): a run repeats exactly",
              int64_t(0), int64_t(UINT32_MAX))
      .Number("--width", "W", display.width, "window or picture width in pixels (default 540)", 1)
      .Number("--height", "H", display.height, "window or picture height in pixels (default 960)", 1);
}

AppOptions AppOptions::FromArgs(int argc, char** argv) {
  AppOptions o;
  CommandLine commandLine(argc > 0 && argv[0] ? argv[0] : "tubesort", "");
  o.AddFlags(commandLine);
  const CommandLine::Result result = commandLine.Parse(argc, argv);
  o.valid = result.outcome == CommandLine::Outcome::Run;
  o.error = result.outcome == CommandLine::Outcome::Help ? "--help asks for the usage" : result.error;
  o.display.headless = o.display.headless || Display::HeadlessRequested();
  return o;
}

Application::Application(AppOptions options) : options_(std::move(options)) {}

Application::~Application() {
  if (open_) Display::Shutdown();
}

bool Application::Open() {
  if (!options_.valid) {
    Log::Error("Bad arguments: " + options_.error);
    return false;
  }
  if (options_.seed >= 0) Random::Seed(uint32_t(options_.seed));
  open_ = Display::Init(options_.display);
  if (!open_) return false;
  Renderer::EnsureInstalled();
  Input::EnsureInstalled();
  return true;
}

bool Application::CaptureIfDue() {
  if (options_.capturePath.empty()) return true;
  const bool ok = Capture::SaveScreen(options_.capturePath);
  if (ok) Log::Info("Capture written to " + options_.capturePath);
  return ok;
}

int Application::Run() {
  if (!open_ && !Open()) return 1;
  if (Display::IsHeadless())
    return RunHeadless(options_.frames > 0 ? options_.frames : AppOptions::kDefaultHeadlessFrames,
                       options_.headlessDelta);
  return RunWindowLoop();
}

int Application::RunHeadless(int frames, float delta) {
  if (!open_ && !Open()) return 1;
  for (int i = 0; i < frames && !Engine::Get().QuitRequested(); ++i) {
    Renderer::EnsureInstalled();
    Input::EnsureInstalled();
    Engine::Get().Step(delta);
    Display::Present();
    ++framesRun_;
  }
  return CaptureIfDue() ? 0 : 1;
}

void Application::BeginWindowLoop() {
  lastCounter_ = SDL_GetPerformanceCounter();
  exitCode_ = 0;
}

bool Application::WindowFrame() {
  if (!PumpEvents()) return false;
  const Uint64 frameStart = SDL_GetPerformanceCounter();
  const double measured = double(frameStart - lastCounter_) / double(SDL_GetPerformanceFrequency());
  lastCounter_ = frameStart;
  const double delta = options_.fixedStep ? double(options_.headlessDelta) : std::min(measured, kLongestMeasuredDelta);
  Renderer::EnsureInstalled();
  Input::EnsureInstalled();
  Engine::Get().Step(float(delta));
  ++framesRun_;
  const bool lastFrame = options_.frames > 0 && framesRun_ >= options_.frames;
  // The back buffer is only defined before it is shown.
  if (lastFrame && !CaptureIfDue()) exitCode_ = 1;
  Display::Present();
  NoteFrameWork(double(SDL_GetPerformanceCounter() - frameStart) / double(SDL_GetPerformanceFrequency()));
  return !lastFrame && !Engine::Get().QuitRequested();
}

namespace {
double recentFrameWorkMs = 0;
}

void Application::NoteFrameWork(double seconds) {
  // A moving average over about the last 30 frames.
  constexpr double kWeight = 1.0 / 30.0;
  const double ms = seconds * 1000.0;
  recentFrameWorkMs = recentFrameWorkMs == 0 ? ms : recentFrameWorkMs + (ms - recentFrameWorkMs) * kWeight;
}

double Application::RecentFrameWorkMilliseconds() { return recentFrameWorkMs; }

void Application::SleepOffFrameRest() const {
  // Vsync usually holds the pace already; sleep off what is left when it does not
  // (no vsync, hidden window, a display faster than the target).
  const int target = Time::TargetFrameRate();
  if (target <= 0) return;
  const double spent = double(SDL_GetPerformanceCounter() - lastCounter_) / double(SDL_GetPerformanceFrequency());
  const double wait = 1.0 / target - spent;
  if (wait > 0.001) SDL_Delay(Uint32(wait * 1000.0));
}

#ifdef __EMSCRIPTEN__
// The page calls these when it is hidden or shown (visibilitychange) and when it is left
// (pagehide). A hidden page gets no frames, so each takes effect at once and then saves.
extern "C" {
EMSCRIPTEN_KEEPALIVE void eng_page_visibility(int hidden) {
  Engine::Get().SetPaused(hidden != 0);
  Settings::Save();
}

// `kept`: the browser keeps the page to show again (back and forward); it pauses like a hidden
// page. Otherwise the page is going away for good: the game quits.
EMSCRIPTEN_KEEPALIVE void eng_page_leave(int kept) {
  if (kept)
    Engine::Get().SetPaused(true);
  else
    Engine::Get().Quit();
  Settings::Save();
}
}

// The browser calls this once per display refresh; the page's own loop is the frame loop.
void Application::BrowserFrame(void* self) {
  auto* app = static_cast<Application*>(self);
  if (app->WindowFrame()) return;
  emscripten_cancel_main_loop();  // the last frame stays on the page
  Log::Info("The frame loop has ended");
}

int Application::RunWindowLoop() {
  if (!open_ && !Open()) return 1;
  BeginWindowLoop();
  // Never returns: the call leaves this stack in place (its objects live on) and hands the
  // thread to the browser.
  emscripten_set_main_loop_arg(&Application::BrowserFrame, this, 0, true);
  return exitCode_;
}
#else
int Application::RunWindowLoop() {
  if (!open_ && !Open()) return 1;
  BeginWindowLoop();
  while (WindowFrame()) SleepOffFrameRest();
  return exitCode_;
}
#endif

bool Application::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  return !quit_;
}

Vec2 Application::WindowToPixels(float x, float y) const {
  // With high-DPI windows the drawing area has more pixels than the window has points.
  int ww = 0, wh = 0;
  if (SDL_Window* window = Display::Window()) SDL_GetWindowSize(window, &ww, &wh);
  if (ww <= 0 || wh <= 0) return {x, y};
  return {x * Display::Width() / float(ww), y * Display::Height() / float(wh)};
}

void Application::HandleEvent(const SDL_Event& e) {
  Engine& engine = Engine::Get();
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      quit_ = true;
      engine.Quit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      engine.SetPaused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      engine.SetPaused(false);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          Display::RefreshSize();
          Renderer::RedrawScreen();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          Renderer::RedrawScreen();  // the window asks to be drawn again
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          engine.SetFocused(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          engine.SetFocused(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          engine.SetPaused(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          engine.SetPaused(false);
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches also arrive as finger events; their mouse copies are skipped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      Input::QueuePointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerKind::Down : PointerKind::Up,
                          WindowToPixels(float(e.button.x), float(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      Input::QueuePointer(PointerKind::Move, WindowToPixels(float(e.motion.x), float(e.motion.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const PointerKind kind = e.type == SDL_FINGERDOWN ? PointerKind::Down
                               : e.type == SDL_FINGERUP ? PointerKind::Up
                                                        : PointerKind::Move;
      Input::QueuePointer(kind, {e.tfinger.x * Display::Width(), e.tfinger.y * Display::Height()});
      break;
    }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      Renderer::Invalidate();  // the cached layer's pixels may be gone
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat) Input::QueueKey(e.key.keysym.sym);
      // A paste types the clipboard's text (a copied path or level record into a text field).
      if (!e.key.repeat && e.key.keysym.sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
        if (char* clipboard = SDL_GetClipboardText()) {
          Input::QueueText(clipboard);
          SDL_free(clipboard);
        }
      }
      break;
    case SDL_TEXTINPUT:
      Input::QueueText(e.text.text);
      break;
    default:
      break;
  }
}

}  // namespace eng
