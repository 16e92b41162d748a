/*
 * Keeps the scene's background image in step with the stored theme id. Init supplies the image and
 * the backdrop that draws it, OnEnable subscribes to the id and paints once, and each later change
 * repaints until OnDisable unsubscribes. ShowPicture writes to the same image, so whichever ran
 * last is what is seen.
 */
#include "ui/GameBgController.h"

#include "engine/core/Log.h"
#include "engine/present/ui/UIImage.h"
#include "playerdata/PersistentData.h"
#include "playerdata/items/ThemeConfig.h"
#include "ui/ScreenBackdrop.h"

namespace nUI {
namespace {

using nController::PersistentData;
using nDataConfig::nItemConfig::ThemeConfig;

// Shown instead of a picture that cannot be loaded, so a missing file never leaves a white screen.
constexpr eng::Color kNoPictureColor{0.08f, 0.08f, 0.2f, 1};

}  // namespace

void GameBgController::Init() {
  if (!imgBg) imgBg = &GetObject().AddComponent<eng::UIImage>();
  imgBg->SetRaycastTarget(false);
  // A backdrop already on the object keeps the image it was given; only one added here is pointed
  // at imgBg.
  if (!GetObject().GetComponent<ScreenBackdrop>()) GetObject().AddComponent<ScreenBackdrop>().image = imgBg;
}

void GameBgController::OnEnable() {
  subscription_ = PersistentData::UsingThemeId().onValueChange.Subscribe([this] { UpdateUsingTheme(); });
  // Catches up with a theme picked while the controller was disabled and not subscribed.
  UpdateUsingTheme();
}

void GameBgController::OnDisable() {
  PersistentData::UsingThemeId().onValueChange.Unsubscribe(subscription_);
  subscription_ = 0;
}

void GameBgController::UpdateUsingTheme() {
  eng::Log::Info("UpdateUsingTheme");
  const auto& holder = PersistentData::UsingThemeId();
  const auto theme = ThemeConfig::GetOrFirst(holder.Value(), holder.key);
  if (!theme) {
    eng::Log::Warning("No theme to show: the background stays as it is");
    return;
  }
  if (!imgBg) return;
  eng::PicturePtr picture = theme->themeImg.Get();
  // White also removes the dark tint left by an earlier theme without a picture.
  imgBg->SetColor(picture ? eng::Color::White() : kNoPictureColor);
  imgBg->SetPicture(std::move(picture));
  imgBg->SetType(theme->imageType);
  eng::Log::Info(nDataConfig::nItemConfig::ToString(theme->imageType));
}

void GameBgController::ShowPicture(eng::PicturePtr picture) {
  if (!imgBg || !picture) return;
  imgBg->SetColor(eng::Color::White());
  imgBg->SetPicture(std::move(picture));
  imgBg->SetType(eng::ImageType::Simple);
}

}  // namespace nUI
