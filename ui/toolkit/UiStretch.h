#pragma once
// UiStretch: makes its UI element fill its parent.
#include "engine/core/Object.h"
#include "engine/present/ui/UIRect.h"

namespace lib::tarn::UI::Anchor {

class UiStretch : public eng::Component {
 public:
  // Anchors (0, 0)-(1, 1), pivot (0.5, 0.5), both offsets 0.
  void Stretch() { eng::RequireRect(GetObject()).Stretch(); }
};

}  // namespace lib::tarn::UI::Anchor
