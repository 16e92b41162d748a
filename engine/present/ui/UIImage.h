#pragma once
// A picture on the UI, stretched over its element's rectangle, tinted by its colour.
//
//   Simple - the picture over the whole rectangle (or fitted inside it with preserveAspect);
//   Sliced - nine-slice: the picture's border keeps its size (source pixels × PixelScale) and
//            the middle stretches;
//   Tiled  - the picture repeated at its own size from the lower-left corner;
//   Filled - part of the picture: horizontal, vertical or radial (360°) by FillAmount 0..1.
// Without a picture the image is a plain rectangle of its colour (backdrops, hit areas).
#include "engine/core/Tween.h"
#include "engine/present/Picture.h"
#include "engine/present/ui/UIGraphic.h"
#include "engine/present/ui/UIImageMesh.h"

namespace eng {

class UIImage : public UIGraphic {
 public:
  UIImage() : UIGraphic(true) {}
  explicit UIImage(PicturePtr picture) : UIGraphic(true), picture_(std::move(picture)) {}

  const PicturePtr& GetPicture() const { return picture_; }
  void SetPicture(PicturePtr picture) { picture_ = std::move(picture); }

  ImageType Type() const { return type_; }
  void SetType(ImageType type) { type_ = type; }
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  FillOrigin GetFillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }
  bool FillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
  // Filled: cut a nine-sliced picture (a bar with rounded ends) instead of a stretched one.
  bool FillSliced() const { return fillSliced_; }
  void SetFillSliced(bool sliced) { fillSliced_ = sliced; }
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }
  bool FillCenter() const { return fillCenter_; }
  void SetFillCenter(bool fill) { fillCenter_ = fill; }
  // Canvas units per source pixel for borders, tiles and the native size (default 1).
  float PixelScale() const { return pixelScale_; }
  void SetPixelScale(float scale) { pixelScale_ = scale > 0 ? scale : pixelScale_; }

  // Sizes the element to the picture's pixels × PixelScale.
  void SetNativeSize();

  // The triangles this image draws, in its own units (tests and custom hit checks).
  std::vector<MeshVertex> BuildMesh(const Rect& localRect) const;

  void DrawUI(const UIDrawArgs& args) override;

 private:
  ImageShape Shape() const;

  PicturePtr picture_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  FillOrigin fillOrigin_ = FillOrigin::Left;
  float fillAmount_ = 1;
  bool fillClockwise_ = true;
  bool fillSliced_ = false;
  bool preserveAspect_ = false;
  bool fillCenter_ = true;
  float pixelScale_ = 1;
};

// Tween shortcuts; each targets its component, so KillTarget(&component) stops it.
Tween DOFillAmount(UIImage& image, float end, float duration);  // end clamped to 0..1
Tween DOColor(UIGraphic& graphic, Color end, float duration);
Tween DOFade(UIGraphic& graphic, float endAlpha, float duration);

}  // namespace eng
