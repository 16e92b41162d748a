/*
 * Gathers the pictures, colours and geometry the board's views draw with from the skins in use,
 * and fills gaps with pictures drawn by code. CurrentTubeLook and CurrentBallLook ask SkinManager
 * first and then test each picture on its own, so a record that lacks one picture keeps the rest
 * of its values. The built-in pictures sit in function statics: once drawn, they are shared by
 * every later look.
 */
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

// A negative id turns into a huge size_t and fails the range test like an id of 15 or more, so
// both get entry 0, white; ids 1 to 14 have a colour each.
eng::Color FallbackColor(int id) { return kFallbackColors[size_t(id) < kFallbackColors.size() ? size_t(id) : 0]; }

// The built-in pictures are drawn by code on first need only: with the shipped skins in use
// they are never needed, and drawing them costs start-up time.
eng::PicturePtr FallbackBall(int id) {
  static std::map<int, eng::PicturePtr> cache;
  auto& picture = cache[id];
  // 1.1 units at 100 pixels per unit make a picture 110 pixels wide.
  if (!picture) picture = nContent::BoardPictures::ShadedBall(int(kBallDiameter * kPixelsPerUnit), FallbackColor(id), kPixelsPerUnit);
  return picture;
}

eng::PicturePtr FallbackCover() {
  static eng::PicturePtr cover =
      nContent::BoardPictures::ShadedBall(int(kBallDiameter * kPixelsPerUnit), eng::Color::FromBytes(90, 90, 100), kPixelsPerUnit);
  return cover;
}

eng::PicturePtr FallbackTube() {
  // 147 pixels at 100 per unit are 1.47 units, the default tubeWidth of TubeLook.
  static eng::PicturePtr tube = nContent::BoardPictures::GlassTube(147, 300, kPixelsPerUnit);
  return tube;
}

eng::PicturePtr FallbackLid() {
  static eng::PicturePtr lid = eng::PictureMaker::RoundedRect(150, 40, 14, eng::Color::FromBytes(120, 90, 60), kPixelsPerUnit);
  return lid;
}

}  // namespace

TubeLook CurrentTubeLook() {
  TubeLook look;
  if (const auto tube = nController::SkinManager::GetUsingTube()) {
    look.tube = tube->tubeImg.Get();
    look.drawMode = tube->drawMode;
    look.tubeWidth = tube->tubeWidth;
    look.tubeCreative = tube->tubeCreative;
  }
  if (const auto lid = nController::SkinManager::GetUsingLid()) look.lid = lid->lidImg.Get();
  if (!look.tube) look.tube = FallbackTube();
  if (!look.lid) look.lid = FallbackLid();
  return look;
}

BallLook CurrentBallLook(int id) {
  const auto& ball = nController::SkinManager::UsingBallConfig;
  BallLook look;
  look.color = FallbackColor(id);
  // Ids outside 1 to MaxBallId are not passed to the catalogue; they keep the built-in colour and
  // get the built-in ball and cover below.
  if (ball && id >= 1 && id <= ball->MaxBallId()) {
    look.ball = ball->GetBallPicture(id);
    look.cover = ball->coverImg.Get();
    look.color = ball->GetBallColor(id);
  }
  if (!look.ball) look.ball = FallbackBall(id);
  if (!look.cover) look.cover = FallbackCover();
  return look;
}

}  // namespace nGameplay
