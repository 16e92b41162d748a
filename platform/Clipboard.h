#pragma once
// The system clipboard (text only). Main thread.
#include <string>

namespace platform {

class Clipboard {
 public:
  virtual ~Clipboard() = default;

  virtual void SetText(const std::string& text) = 0;
  virtual std::string GetText() = 0;
  virtual bool HasText() = 0;
};

}  // namespace platform
