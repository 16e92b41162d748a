#pragma once
// The change notification of a persisted value: a parameterless signal (any number of
// listeners, safe against changes while it is raised), under the names the player data uses.
#include "engine/core/Signal.h"

namespace lib::tarn::PersistentDataObject {

class Notification : public eng::Signal<> {
 public:
  using Handle = eng::SignalHandle;

  bool HasSubscribers() const { return !Empty(); }
  void Invoke() const { Raise(); }
};

}  // namespace lib::tarn::PersistentDataObject
