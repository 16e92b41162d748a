#pragma once
// A text that shows the application's version: when it starts, the value of its translated
// text (a key such as "Setting.Version", "Version {0}") becomes the version string.
#include "engine/core/Object.h"

namespace nUI::nText {

class UiTextVersion : public eng::Component {
 public:
  // The application's version string.
  static const char* ApplicationVersion();

  void Start() override;
};

}  // namespace nUI::nText
