#include "gameplay/SkinLook.h"

#include <array>
#include <map>

#include "engine/present/PictureMaker.h"

namespace nGameplay {
namespace {

constexpr float kPixelsPerUnit = 100;

// Fourteen well separated colours for the built-in balls.
constexpr std::array<eng::Color, 15> kFallbackColors = {
    eng::Color::FromBytes(255, 255, 255), eng::Color::FromBytes(229, 57, 53),  eng::Color::FromBytes(30, 136, 229),
    eng::Color::FromBytes(67, 160, 71),   eng::Color::FromBytes(253, 216, 53), eng::Color::FromBytes(142, 36, 170),
    eng::Color::FromBytes(251, 140, 0),   eng::Color::FromBytes(0, 172, 193),  eng::Color::FromBytes(236, 64, 122),
    eng::Color::FromBytes(121, 85, 72),   eng::Color::FromBytes(158, 158, 158), eng::Color::FromBytes(124, 179, 66),
    eng::Color::FromBytes(57, 73, 171),   eng::Color::FromBytes(255, 138, 128), eng::Color::FromBytes(38, 50, 56)};

eng::PicturePtr FallbackBall(int id) {
  static std::map<int, eng::PicturePtr> cache;
  auto& picture = cache[id];
  if (!picture) {
    const eng::Color color = kFallbackColors[size_t(id) < kFallbackColors.size() ? size_t(id) : 0];
    picture = eng::PictureMaker::ShadedBall(int(kBallDiameter * kPixelsPerUnit), color, kPixelsPerUnit);
  }
  return picture;
}

}  // namespace

TubeLook FallbackTubeLook() {
  static eng::PicturePtr tube = eng::PictureMaker::GlassTube(147, 300, kPixelsPerUnit);
  static eng::PicturePtr lid = eng::PictureMaker::RoundedRect(150, 40, 14, eng::Color::FromBytes(120, 90, 60), kPixelsPerUnit);
  return {tube, eng::SpriteDrawMode::Sliced, 1.47f, false, lid};
}

BallLook FallbackBallLook(int id) {
  static eng::PicturePtr cover =
      eng::PictureMaker::ShadedBall(int(kBallDiameter * kPixelsPerUnit), eng::Color::FromBytes(90, 90, 100), kPixelsPerUnit);
  const eng::Color color = kFallbackColors[size_t(id) < kFallbackColors.size() ? size_t(id) : 0];
  return {FallbackBall(id), cover, color};
}

TubeLook CurrentTubeLook() { return FallbackTubeLook(); }
BallLook CurrentBallLook(int id) { return FallbackBallLook(id); }

}  // namespace nGameplay
