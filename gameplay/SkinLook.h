#pragma once
// What the board's views need of the skins in use: the tube picture and its geometry, the lid,
// and per colour id the ball picture, its colour and the cover of hidden balls. Answered from
// the item catalogues; when a catalogue has no usable record, from built-in pictures, so a board
// can always be drawn.
#include "engine/present/Picture.h"
#include "engine/present/SpriteRenderer.h"

namespace nGameplay {

struct TubeLook {
  eng::PicturePtr tube;
  eng::SpriteDrawMode drawMode = eng::SpriteDrawMode::Sliced;
  float tubeWidth = 1.47f;
  bool tubeCreative = false;
  eng::PicturePtr lid;
};

struct BallLook {
  eng::PicturePtr ball;
  eng::PicturePtr cover;
  eng::Color color = eng::Color::White();
};

TubeLook CurrentTubeLook();
BallLook CurrentBallLook(int id);

// World diameter of a ball picture.
constexpr float kBallDiameter = 1.1f;
// Height of a ball picture's centre above its slot.
constexpr float kBallRestHeight = 0.6f;

}  // namespace nGameplay
