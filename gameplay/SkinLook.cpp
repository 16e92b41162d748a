#include "gameplay/SkinLook.h"

#include <array>
#include <map>

#include "engine/core/Log.h"
#include "engine/present/PictureMaker.h"
#include "gameplay/content/BoardPictures.h"
#include "playerdata/SkinManager.h"
#include "playerdata/items/BallConfig.h"
#include "playerdata/items/LidConfig.h"
#include "playerdata/items/TubeConfig.h"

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
    picture = nContent::BoardPictures::ShadedBall(int(kBallDiameter * kPixelsPerUnit), color, kPixelsPerUnit);
  }
  return picture;
}

}  // namespace

TubeLook FallbackTubeLook() {
  static eng::PicturePtr tube = nContent::BoardPictures::GlassTube(147, 300, kPixelsPerUnit);
  static eng::PicturePtr lid = eng::PictureMaker::RoundedRect(150, 40, 14, eng::Color::FromBytes(120, 90, 60), kPixelsPerUnit);
  return {tube, eng::SpriteDrawMode::Sliced, 1.47f, false, lid};
}

BallLook FallbackBallLook(int id) {
  static eng::PicturePtr cover =
      nContent::BoardPictures::ShadedBall(int(kBallDiameter * kPixelsPerUnit), eng::Color::FromBytes(90, 90, 100), kPixelsPerUnit);
  const eng::Color color = kFallbackColors[size_t(id) < kFallbackColors.size() ? size_t(id) : 0];
  return {FallbackBall(id), cover, color};
}

TubeLook CurrentTubeLook() {
  TubeLook look = FallbackTubeLook();
  if (const auto tube = nController::SkinManager::GetUsingTube()) {
    if (auto picture = tube->tubeImg.Get()) look.tube = std::move(picture);
    look.drawMode = tube->drawMode;
    look.tubeWidth = tube->tubeWidth;
    look.tubeCreative = tube->tubeCreative;
  }
  if (const auto lid = nController::SkinManager::GetUsingLid())
    if (auto picture = lid->lidImg.Get()) look.lid = std::move(picture);
  return look;
}

BallLook CurrentBallLook(int id) {
  const auto& ball = nController::SkinManager::UsingBallConfig;
  if (!ball || id < 1 || id > ball->MaxBallId()) return FallbackBallLook(id);
  BallLook look = FallbackBallLook(id);
  if (auto picture = ball->GetBallPicture(id)) look.ball = std::move(picture);
  if (auto cover = ball->coverImg.Get()) look.cover = std::move(cover);
  look.color = ball->GetBallColor(id);
  return look;
}

}  // namespace nGameplay
