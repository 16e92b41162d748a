#include "ui/ScreenBackdrop.h"

#include <algorithm>
#include <cmath>

#include "engine/present/RenderContext.h"

namespace nUI {
namespace {

constexpr uint32_t kWeightOne = 1024;  // fixed-point weights of one axis sum to this
constexpr int kAcrossShift = 10;       // colour sums across are scaled back by one axis's weight
constexpr uint32_t kOpaque = 255u * kWeightOne * kWeightOne;  // the summed alpha of an opaque pixel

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

// One input row resampled across: per output pixel the alpha-weighted colour (colour x alpha,
// up to 255 x 255) and the alpha times the weights, so the sums down still fit 32 bits.
void ResampleAcross(const uint8_t* line, const AxisTaps& across, std::vector<uint32_t>& row) {
  const size_t width = across.first.size() - 1;
  for (size_t x = 0; x < width; ++x) {
    uint32_t r = 0, g = 0, b = 0, a = 0;
    for (size_t k = across.first[x]; k < across.first[x + 1]; ++k) {
      const uint8_t* p = line + size_t(across.taps[k].index) * 4;
      const uint32_t weight = across.taps[k].weight * p[3];
      r += weight * p[0];
      g += weight * p[1];
      b += weight * p[2];
      a += weight;
    }
    uint32_t* cell = &row[x * 4];
    constexpr uint32_t kHalf = 1u << (kAcrossShift - 1);
    cell[0] = (r + kHalf) >> kAcrossShift, cell[1] = (g + kHalf) >> kAcrossShift, cell[2] = (b + kHalf) >> kAcrossShift;
    cell[3] = a;
  }
}

// sum += cells x weight, over `count` values that do not overlap (so the loop vectorises).
void AddWeighted(const uint32_t* __restrict cells, uint32_t weight, uint32_t* __restrict sum, size_t count) {
  for (size_t i = 0; i < count; ++i) sum[i] += cells[i] * weight;
}

}  // namespace

eng::Rect ScreenBackdrop::CoverSource(const eng::Rect& source, int width, int height) {
  if (width <= 0 || height <= 0 || source.w <= 0 || source.h <= 0) return source;
  const float screenAspect = float(width) / float(height);
  eng::Rect crop = source;
  // Whole source pixels, centred: the copy's rows and columns stay aligned with the picture's.
  if (source.w / source.h > screenAspect) {
    crop.w = std::max(1.0f, std::round(source.h * screenAspect));
    crop.x = source.x + std::floor((source.w - crop.w) / 2);
  } else {
    crop.h = std::max(1.0f, std::round(source.w / screenAspect));
    crop.y = source.y + std::floor((source.h - crop.h) / 2);
  }
  return crop;
}

std::vector<uint8_t> ScreenBackdrop::ResampleRows(const eng::Texture& texture, const eng::Rect& source, int width,
                                                  int height) {
  const int sx = int(source.x), sy = int(source.y), sw = int(source.w), sh = int(source.h);
  std::vector<uint8_t> out;
  if (width <= 0 || height <= 0 || sw <= 0 || sh <= 0 || sx < 0 || sy < 0 || sx + sw > texture.Width() ||
      sy + sh > texture.Height() || texture.Pixels().size() != size_t(texture.Width()) * size_t(texture.Height()) * 4)
    return out;
  const AxisTaps across = TapsAlong(sw, width), down = TapsAlong(sh, height);
  const uint8_t* pixels = texture.Pixels().data();
  const auto lineOf = [&](int row) { return pixels + (size_t(sy + row) * size_t(texture.Width()) + size_t(sx)) * 4; };
  out.resize(size_t(width) * size_t(height) * 4);
  // Input rows resampled across, kept while the next output rows still read them (the taps
  // of successive output rows only move down), and the sum of one output row.
  struct Across {
    int index = -1;
    std::vector<uint32_t> cells;
  };
  std::vector<Across> kept;
  std::vector<uint32_t> sum(size_t(width) * 4);
  for (int y = 0; y < height; ++y) {
    std::fill(sum.begin(), sum.end(), 0);
    const size_t firstTap = down.first[size_t(y)], endTap = down.first[size_t(y) + 1];
    std::erase_if(kept, [&](const Across& row) { return row.index < down.taps[firstTap].index; });
    for (size_t t = firstTap; t < endTap; ++t) {
      const int index = down.taps[t].index;
      auto found = std::find_if(kept.begin(), kept.end(), [&](const Across& row) { return row.index == index; });
      if (found == kept.end()) {
        kept.push_back({index, std::vector<uint32_t>(size_t(width) * 4)});
        found = kept.end() - 1;
        ResampleAcross(lineOf(index), across, found->cells);
      }
      AddWeighted(found->cells.data(), down.taps[t].weight, sum.data(), sum.size());
    }
    uint8_t* target = out.data() + size_t(y) * size_t(width) * 4;
    for (size_t x = 0; x < size_t(width); ++x) {
      const uint32_t* cell = &sum[x * 4];
      const uint32_t alpha = cell[3];  // alpha x kWeightOne^2; colours are x kWeightOne
      if (alpha == kOpaque) {  // the usual case: a division by a constant, which is cheap
        constexpr uint32_t kFull = kOpaque >> kAcrossShift;
        for (size_t c = 0; c < 3; ++c) target[x * 4 + c] = uint8_t((cell[c] + kFull / 2) / kFull);
      } else {
        const double scale = alpha ? double(1u << kAcrossShift) / double(alpha) : 0.0;
        for (size_t c = 0; c < 3; ++c) target[x * 4 + c] = uint8_t(std::min(255.0, double(cell[c]) * scale + 0.5));
      }
      target[x * 4 + 3] = uint8_t((alpha + kWeightOne * kWeightOne / 2) / (kWeightOne * kWeightOne));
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
  const eng::Rect source = CoverSource(picture.source, width, height);
  const bool current = fitted_ && fittedSerial_ == texture.ContentSerial() && fittedSource_ == source &&
                       fitted_->texture->Width() == width && fitted_->texture->Height() == height;
  if (!current) {
    fitted_.reset();  // the old copy goes before the new one is made
    std::vector<uint8_t> rgba = ResampleRows(texture, source, width, height);
    if (rgba.empty()) return picture;
    fitted_ = eng::Picture::FromTexture(eng::Texture::FromPixels(width, height, std::move(rgba), texture.Name() + " (screen size)"));
    fittedSerial_ = texture.ContentSerial();
    fittedSource_ = source;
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
