#pragma once
// Pins its object to a point of the main camera's view (a corner, an edge's middle or the
// centre), at depth 0. It anchors when it starts; call Anchor() again after the camera moved or
// zoomed.
#include "engine/core/Engine.h"

namespace nGrid {

class AnchorPointWorldSpace : public eng::Component {
 public:
  enum class AnchorType { TopLeft, Top, TopRight, Left, Center, Right, BotLeft, Bot, BotRight };

  AnchorType anchorType = AnchorType::Center;

  void Anchor();
  // The viewport fraction of an anchor: (0,0) bottom-left to (1,1) top-right.
  static eng::Vec2 ViewportPoint(AnchorType type);

 protected:
  void Start() override { Anchor(); }
};

}  // namespace nGrid
