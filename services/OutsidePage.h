#pragma once
// Opens a page of the game's maker outside the game (the store page, the privacy policy): the
// system's browser on a desktop, a new tab in the web build, through the platform's URL opener.
// Only https addresses are opened; anything else (none configured, another scheme) is a logged
// error naming the page and nothing opens. The trip out is announced to the advertising first,
// so coming back shows no app-open ad. Main thread.
#include <string>

namespace nController {

// True when the address was handed on to be opened.
bool OpenOutsidePage(const std::string& address, const std::string& what);

}  // namespace nController
