#include "ui/ScreenBackdrop.h"

#include <algorithm>
#include <cmath>

#include "engine/present/RenderContext.h"

namespace nUI {
namespace {

constexpr uint32_t kWeightOne = 1024;  // fixed-point weights of one axis sum to this

// The input samples one output sample averages, with their weights in fixed point.
struct Tap {
  int index;
  uint32_t weight;
};
struct AxisTaps {
  std::vector<Tap> taps;
  std::vector<size_t> first;  // taps of output o: [first[o], first[o + 1])
};

AxisTaps TapsAlong(int inLength, int outLength) {
  AxisTaps axis;
  const double scale = double(inLength) / double(outLength);
  std::vector<std::pair<int, double>> spans;
  for (int o = 0; o < outLength; ++o) {
    double lo = o * scale, hi = (o + 1) * scale;
    if (scale < 1) {  // enlarged: a one-pixel footprint centred on the sample
      lo = (o + 0.5) * scale - 0.5;
      hi = lo + 1;
    }
    spans.clear();
    double total = 0;
    for (int i = int(std::floor(lo)); i < int(std::ceil(hi)); ++i) {
      const double w = std::min(hi, double(i + 1)) - std::max(lo, double(i));
      if (w <= 0) continue;
      const int index = std::clamp(i, 0, inLength - 1);
      if (!spans.empty() && spans.back().first == index)
        spans.back().second += w;
      else
        spans.emplace_back(index, w);
      total += w;
    }
    axis.first.push_back(axis.taps.size());
    uint32_t given = 0;
    for (size_t k = 0; k < spans.size(); ++k) {
      // The last tap takes what rounding left, so the weights always sum to exactly one.
      const uint32_t w = k + 1 == spans.size() ? kWeightOne - given
                                               : uint32_t(std::lround(spans[k].second / total * kWeightOne));
      given += w;
      axis.taps.push_back({spans[k].first, w});
    }
  }
  axis.first.push_back(axis.taps.size());
  return axis;
}

}  // namespace

std::vector<uint8_t> ScreenBackdrop::ResampleRows(const eng::Texture& texture, const eng::Rect& source, int width,
                                                  int height) {
  const int sx = int(source.x), sy = int(source.y), sw = int(source.w), sh = int(source.h);
  std::vector<uint8_t> out;
  if (width <= 0 || height <= 0 || sw <= 0 || sh <= 0 || sx < 0 || sy < 0 || sx + sw > texture.Width() ||
      sy + sh > texture.Height() || texture.Pixels().size() != size_t(texture.Width()) * size_t(texture.Height()) * 4)
    return out;
  const AxisTaps across = TapsAlong(sw, width), down = TapsAlong(sh, height);
  const uint8_t* pixels = texture.Pixels().data();
  out.resize(size_t(width) * size_t(height) * 4);
  // One input row resampled across (alpha-weighted colour, alpha), then summed down into `sum`.
  std::vector<uint64_t> row(size_t(width) * 4), sum(size_t(width) * 4);
  for (int y = 0; y < height; ++y) {
    std::fill(sum.begin(), sum.end(), 0);
    for (size_t t = down.first[size_t(y)]; t < down.first[size_t(y) + 1]; ++t) {
      const uint8_t* line = pixels + (size_t(sy + down.taps[t].index) * size_t(texture.Width()) + size_t(sx)) * 4;
      std::fill(row.begin(), row.end(), 0);
      for (int x = 0; x < width; ++x) {
        uint64_t* cell = &row[size_t(x) * 4];
        for (size_t k = across.first[size_t(x)]; k < across.first[size_t(x) + 1]; ++k) {
          const uint8_t* p = line + size_t(across.taps[k].index) * 4;
          const uint64_t weight = uint64_t(across.taps[k].weight) * p[3];
          cell[0] += weight * p[0];
          cell[1] += weight * p[1];
          cell[2] += weight * p[2];
          cell[3] += weight;
        }
      }
      for (size_t i = 0; i < sum.size(); ++i) sum[i] += row[i] * down.taps[t].weight;
    }
    uint8_t* target = out.data() + size_t(y) * size_t(width) * 4;
    for (int x = 0; x < width; ++x) {
      const uint64_t* cell = &sum[size_t(x) * 4];
      const uint64_t alpha = cell[3];  // alpha x kWeightOne^2
      for (int c = 0; c < 3; ++c) target[x * 4 + c] = alpha ? uint8_t((cell[c] + alpha / 2) / alpha) : 0;
      target[x * 4 + 3] = uint8_t((alpha + kWeightOne * kWeightOne / 2) / (uint64_t(kWeightOne) * kWeightOne));
    }
  }
  return out;
}

const eng::Picture& ScreenBackdrop::PictureFor(const eng::Picture& picture, int width, int height) {
  const bool stretched = image->Type() == eng::ImageType::Simple && !image->PreserveAspect();
  if (!stretched || !picture.texture || (int(picture.source.w) == width && int(picture.source.h) == height)) {
    fitted_.reset();  // drawn as it is: no copy to keep
    return picture;
  }
  const eng::Texture& texture = *picture.texture;
  const bool current = fitted_ && fittedSerial_ == texture.ContentSerial() && fittedSource_ == picture.source &&
                       fitted_->texture->Width() == width && fitted_->texture->Height() == height;
  if (!current) {
    fitted_.reset();  // the old copy goes before the new one is made
    std::vector<uint8_t> rgba = ResampleRows(texture, picture.source, width, height);
    if (rgba.empty()) return picture;
    fitted_ = eng::Picture::FromTexture(eng::Texture::FromPixels(width, height, std::move(rgba), texture.Name() + " (screen size)"));
    fittedSerial_ = texture.ContentSerial();
    fittedSource_ = picture.source;
  }
  return *fitted_;
}

void ScreenBackdrop::Draw(eng::RenderContext& context, const eng::Camera& /*camera*/) {
  if (!image || !image->Enabled() || context.Width() <= 0 || context.Height() <= 0 || referenceWidth <= 0) return;
  const float width = float(context.Width()), height = float(context.Height());
  const float scale = width / referenceWidth;  // screen pixels per canvas unit
  // Canvas units have y up from the bottom edge; the screen has y down from the top.
  const eng::Rect area{0, 0, referenceWidth, height / scale};
  const eng::UIMatrix toScreen{scale, 0, 0, -scale, 0, height};
  const eng::PicturePtr& picture = image->GetPicture();
  if (picture) {
    const eng::Picture& drawn = PictureFor(*picture, context.Width(), context.Height());
    if (&drawn != picture.get()) {
      // What UIImage draws for a stretched picture, with the copy in its place.
      const eng::Rect& s = drawn.source;
      context.DrawQuad(*drawn.texture, eng::ScreenRect{s.x, s.y, s.w, s.h}, eng::ScreenQuadOf(area, toScreen), image->GetColor());
      return;
    }
  }
  image->DrawUI({context, area, toScreen, 1, scale});
}

}  // namespace nUI
