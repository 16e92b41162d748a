#include "engine/core/Browser.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng::Browser {

#ifdef __EMSCRIPTEN__

bool IsPage() { return true; }

bool Vibrate(int milliseconds) {
  // clang-format off
  return EM_ASM_INT({
    if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return 0;
    try { return navigator.vibrate($0) ? 1 : 0; } catch (e) { return 0; }
  }, milliseconds) != 0;
  // clang-format on
}

bool OpenInNewTab(const std::string& url) {
  // clang-format off
  return EM_ASM_INT({
    try { return window.open(UTF8ToString($0), "_blank", "noopener") !== null ? 1 : 0; } catch (e) { return 0; }
  }, url.c_str()) != 0;
  // clang-format on
}

#else

bool IsPage() { return false; }
bool Vibrate(int) { return false; }
bool OpenInNewTab(const std::string&) { return false; }

#endif

}  // namespace eng::Browser
