/*
 * Follows the path from command-line words to a running application. Parse turns strings into
 * AppOptions, Application::Open uses them to bring up the display, and Run or HandleEvent then
 * drives the engine. NoWindowReason is checked by itself over a table of environments, then
 * through Open, which must fail with one logged line. The display, the engine and the environment
 * variables are shared by the whole process, so the AppRun tests reset the engine around each test
 * and shut the display down afterwards.
 */
#include <SDL.h>

#include <filesystem>
#include <optional>
#include <vector>

#include <unistd.h>

#include "PresentFixture.h"
#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/present/Application.h"
#include "engine/present/Input.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

// Builds an argv with the program name first, as main would receive it. The arguments are taken by
// value because FromArgs gets char pointers into them: the strings must be writable and must live
// until that call returns.
AppOptions Parse(std::vector<std::string> args) {
  std::vector<char*> argv;
  static std::string program = "game";
  argv.push_back(program.data());
  for (auto& a : args) argv.push_back(a.data());
  return AppOptions::FromArgs(int(argv.size()), argv.data());
}

TEST(AppArguments, FlagsAreReadAndBadValuesRefused) {
  const AppOptions full = Parse({"--headless", "--frames", "12", "--capture", "out/shot.png", "--width", "300",
                                 "--height", "400"});
  EXPECT_TRUE(full.valid);
  EXPECT_TRUE(full.display.headless);
  EXPECT_EQ(full.frames, 12);
  EXPECT_EQ(full.capturePath, "out/shot.png");
  EXPECT_EQ(full.display.width, 300);
  EXPECT_EQ(full.display.height, 400);

  // Covers a missing value, zero, a negative, a word, and a number with trailing text: "5x" must
  // not be read as 5.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"}, {"--frames", "0"}, {"--frames", "ten"}, {"--frames", "5x"}, {"--width", "-3"}, {"--capture"},
      {"--level", "x.json"}};  // a game flag: unknown to the display flags alone
  for (const auto& args : bad) {
    SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
    // Parsing itself does not fail loudly: the fault travels in valid and error, and Open is where
    // it stops the program.
    const AppOptions o = Parse(args);
    EXPECT_FALSE(o.valid);
    EXPECT_FALSE(o.error.empty());
    Application app(o);
    EXPECT_FALSE(app.Open());  // refused with a logged error, no display opened
    EXPECT_FALSE(Display::IsOpen());
  }
}

TEST(AppArguments, TheEnvironmentSwitchKeepsTheDisplayHeadless) {
  ::setenv(AppIdentity::Current().EnvName("HEADLESS").c_str(), "1", 1);
  DisplayOptions options;
  // The options ask for a window, so a headless result can only come from the environment
  // variable. No size is given either, so the 540 x 960 checked below is the default.
  options.headless = false;
  ASSERT_TRUE(Display::Init(options));
  EXPECT_TRUE(Display::IsHeadless());
  EXPECT_EQ(Display::Window(), nullptr);
  EXPECT_EQ(Display::Size(), Vec2(540, 960));
  Display::Shutdown();
}

struct WindowCase {
  const char* name;
  WindowEnvironment environment;
  const char* chosenDriver;  // what SDL settled on; empty before it started
  const char* reason;        // a fragment of the answer; empty when a window can open
};

class WindowDecision : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowDecision, SaysWhetherAWindowCanBeShown) {
  const WindowCase& c = GetParam();
  const std::string reason = Display::NoWindowReason(c.environment, c.chosenDriver);
  // An empty expected fragment means a window can open, and then the answer must be exactly empty.
  // Without this early return, find("") would match at 0 and the checks below would demand advice
  // that is not there.
  if (!*c.reason) {
    EXPECT_EQ(reason, "");
    return;
  }
  EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  EXPECT_NE(reason.find("--headless"), std::string::npos) << reason;
  EXPECT_NE(reason.find(AppIdentity::Current().EnvName("HEADLESS") + "=1"), std::string::npos) << reason;
  EXPECT_EQ(reason.find('\n'), std::string::npos) << "one line";
}

// Two rows end with SDL on "offscreen" and differ only in the environment: with ":0" set a window
// was expected, so a reason is due, while "offscreen" requested by hand is accepted silently. The
// lambda uses each name as the test's suffix, so names may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Environments, WindowDecision,
    ::testing::Values(WindowCase{"NothingSet", {}, "", "No display found"},
                      WindowCase{"X11", {":0", "", ""}, "", ""},
                      WindowCase{"Wayland", {"", "wayland-0", ""}, "", ""},
                      WindowCase{"DriverChosenByHand", {"", "", "kmsdrm"}, "", ""},
                      WindowCase{"X11Started", {":0", "", ""}, "x11", ""},
                      WindowCase{"X11UnreachableSoSdlFellBackToOffscreen", {":0", "", ""}, "offscreen",
                                 "could not be reached"},
                      WindowCase{"OffscreenChosenByHand", {"", "", "offscreen"}, "offscreen", ""}),
    [](const auto& info) { return std::string(info.param.name); });


TEST(AppWithoutDisplay, OpenFailsWithOneLineThatSaysHowToRunHeadless) {
  ::test::ScopedEnvironment environment;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) environment.Set(name, nullptr);
  // The headless switch must be absent too, or the display would open without a window and Open
  // would succeed.
  environment.Set(AppIdentity::Current().EnvName("HEADLESS"), nullptr);

  LogCapture log;
  Application app(Parse({}));
  EXPECT_FALSE(app.Open());
  EXPECT_FALSE(Display::IsOpen());
  // Exactly one error: the reason and the advice must share a line, not be logged again by each
  // caller on the way up.
  ASSERT_EQ(log.CountLevel(LogLevel::Error), 1u);
  EXPECT_TRUE(log.ContainsFragment("No display found"));
  EXPECT_TRUE(log.ContainsFragment("--headless"));
}

class AppRun : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Reset(); }
  void TearDown() override {
    // The engine is reset while the display is still open, the same order PresentFixture uses.
    Engine::Reset();
    Display::Shutdown();
  }
};

TEST_F(AppRun, HeadlessRunStepsTheFramesAndWritesTheCapture) {
  const ::test::TempFolder folder("tubesort-app");
  const fs::path file = folder / "shot.png";
  AppOptions options = Parse({"--headless", "--frames", "5", "--capture", file.string(), "--width", "60",
                              "--height", "80"});
  Application app(options);
  ASSERT_TRUE(app.Open());
  // The camera is created between Open and Run, so it is in the world for all five frames. Its
  // blue background is what the capture must show at the centre of the 60 x 80 picture, pixel (30,
  // 40).
  Object& o = GetWorld().CreateObject("camera");
  o.AddComponent<Camera>().SetBackgroundColor({0, 0, 1});
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.FramesRun(), 5);
  EXPECT_EQ(Time::FrameCount(), 5);
  const auto image = Image::LoadPng(file);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 60);
  EXPECT_EQ(image->At(30, 40), (Pixel{0, 0, 255, 255}));
}

TEST_F(AppRun, WindowEventsReachTheEngineAndTheTapQueue) {
  Application app(Parse({"--headless", "--width", "100", "--height", "200"}));
  ASSERT_TRUE(app.Open());
  Object& camObject = GetWorld().CreateObject("camera");
  // A half-height of 10 over 200 pixels gives 10 pixels per unit, so the 2 x 2 box at the origin
  // covers pixels 40 to 60 across and 90 to 110 down.
  camObject.AddComponent<Camera>().SetOrthographicSize(10);
  int taps = 0;
  GetWorld().CreateObject("box").AddComponent<BoxCollider2D>(Vec2{2, 2}).onTap = [&](const TapEvent&) { ++taps; };
  std::vector<bool> focus, pause;
  Engine::Get().AddFocusListener([&](bool f) { focus.push_back(f); });
  Engine::Get().AddPauseListener([&](bool p) { pause.push_back(p); });

  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  // The focus and pause events are nested on purpose: each listener must hear only its own pair,
  // focus as false then true and pause as true then false.
  for (Uint8 kind : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                     SDL_WINDOWEVENT_FOCUS_GAINED}) {
    e.window.event = kind;
    app.HandleEvent(e);
  }
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
  EXPECT_EQ(pause, (std::vector<bool>{true, false}));
  // SDL_Event is a union, so it is cleared before another member is used; otherwise bytes of the
  // window event would remain in it.
  e = {};
  e.type = SDL_APP_WILLENTERBACKGROUND;
  app.HandleEvent(e);
  EXPECT_TRUE(Engine::Get().IsPaused());
  e.type = SDL_APP_DIDENTERFOREGROUND;
  app.HandleEvent(e);
  EXPECT_FALSE(Engine::Get().IsPaused());

  // A left click at the centre (the box), a right click there, and a touch far from it.
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 50;
  e.button.y = 100;
  app.HandleEvent(e);
  // Only the button changes, so this click also lands on the box. The final count of one tap shows
  // that it is not taken as a tap.
  e.button.button = SDL_BUTTON_RIGHT;
  app.HandleEvent(e);
  e = {};
  e.type = SDL_FINGERDOWN;
  // SDL gives finger positions as fractions of the window: 0.1 of 100 x 200 is pixel (10, 20),
  // well outside the box.
  e.tfinger.x = 0.1f;
  e.tfinger.y = 0.1f;
  app.HandleEvent(e);
  EXPECT_EQ(taps, 0);  // nothing happens before the frame's Input point
  // Taps wait in a queue until a frame runs; this one frame delivers all that were gathered above.
  FrameRunner::Run(1);
  EXPECT_EQ(taps, 1);

  e = {};
  e.type = SDL_QUIT;
  app.HandleEvent(e);
  EXPECT_TRUE(Engine::Get().QuitRequested());
  // The quit event was handed straight to HandleEvent, so PumpEvents must answer from the engine's
  // stored quit request.
  EXPECT_FALSE(app.PumpEvents());
}

}  // namespace
}  // namespace eng::test
