#pragma once
// Opens a web address outside the game (browser, store app). Main thread.
#include <string>

namespace platform {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;

  // True when the address was handed on to be opened.
  virtual bool Open(const std::string& url) = 0;
};

}  // namespace platform
