#pragma once
// Shows a reminder on this computer's desktop for the local notification stand-in. The game
// never calls it: the stand-in does, for a reminder that falls due while the game runs.
#include <string>

namespace platform {

class DesktopNotifier {
 public:
  virtual ~DesktopNotifier() = default;
  // False when nothing can be shown in this run (no notification service): the notifier has
  // said why once, and every later call answers false at once.
  virtual bool Show(const std::string& title, const std::string& text) = 0;
  // Takes down every notification this notifier showed.
  virtual void CloseAll() = 0;
};

}  // namespace platform
