#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

#include <string>

#include "engine/core/Browser.h"
#include "engine/core/Log.h"
#include "platform/LocalServices.h"

namespace platform {
namespace {

bool IsWebAddress(const std::string& url) { return url.starts_with("https://") || url.starts_with("http://"); }

// Natively: runs `xdg-open url` in the background through a shell that exits at once, so no
// child is left to reap; the address is passed as an argument, never as shell text. In the
// browser: a new tab.
bool StartBrowser(const std::string& url) {
#ifdef __EMSCRIPTEN__
  return eng::Browser::OpenInNewTab(url);
#else
  std::string sh = "sh", flag = "-c", script = "xdg-open \"$1\" >/dev/null 2>&1 &", name = "sh", arg = url;
  char* argv[] = {sh.data(), flag.data(), script.data(), name.data(), arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "sh", nullptr, nullptr, argv, environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

}  // namespace

void LocalHaptics::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  eng::Log::Info(eng::Browser::IsPage() ? "Vibration ready (browser: through its vibration call, where it has one)"
                                        : "Vibration ready (desktop: pulses are logged)",
                 "Haptics");
}

void LocalHaptics::Pulse(int milliseconds) {
  if (milliseconds <= 0) return;
  pulses_.push_back(milliseconds);
  const bool felt = eng::Browser::Vibrate(milliseconds);
  eng::Log::Info("Vibrate " + std::to_string(milliseconds) + " ms" + (felt ? " (browser)" : ""), "Haptics");
}

bool LocalUrlOpener::Open(const std::string& url) {
  if (!IsWebAddress(url)) {
    eng::Log::Warning("Open URL refused, not a web address: " + url);
    return false;
  }
  if (!allowBrowser_) {
    eng::Log::Info("Open URL: " + url + " (no browser in this run)");
    return false;
  }
  eng::Log::Info("Open URL: " + url);
  if (StartBrowser(url)) return true;
  eng::Log::Warning(eng::Browser::IsPage() ? "Open URL: the browser blocked the new tab" : "Open URL: could not start xdg-open");
  return false;
}

}  // namespace platform
