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
    // With "noopener" the browser answers null even when the tab opened, so the tab is opened
    // plainly and its way back to this page is cut before it starts loading.
    try {
      var tab = window.open(UTF8ToString($0), "_blank");
      if (tab === null) return 0;
      tab.opener = null;
      return 1;
    } catch (e) { return 0; }
  }, url.c_str()) != 0;
  // clang-format on
}

#else

bool IsPage() { return false; }
bool Vibrate(int) { return false; }
bool OpenInNewTab(const std::string&) { return false; }

#endif

}  // namespace eng::Browser
