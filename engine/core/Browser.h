#pragma once
// What the web version asks of the page it runs in. In the native build these answer that
// there is no browser and do nothing, so callers need no build switches of their own.
#include <string>

namespace eng::Browser {

// True in the web version.
bool IsPage();
// A vibration through the browser's vibration call; false where there is none (or natively).
bool Vibrate(int milliseconds);
// Opens a web address in a new tab; false natively or when the browser blocked it.
bool OpenInNewTab(const std::string& url);

}  // namespace eng::Browser
