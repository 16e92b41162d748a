/*
 * Hands out SDL textures holding a region of a picture already resampled to the asked size. Get
 * validates the request and looks it up by content serial, source rectangle and target size; on a
 * miss, SeenBefore or the caller's steady flag decides whether a copy is made. Evict runs when a
 * new copy would break the entry or byte limit, and if there is still no room Get returns an empty
 * Copy. Handles belong to one display generation, so it is compared with Display::Generation()
 * before a handle is reused or destroyed.
 */
#include "engine/present/ScaledBlitCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/present/Display.h"
#include "engine/present/Texture.h"

namespace eng {
namespace {

// Premultiplied-alpha resampling of an RGBA8 region, separable: each output sample averages the
// input pixels its footprint covers (weighted by coverage), so downscaling never skips pixels;
// upscaling falls back to linear interpolation.
std::vector<float> ResampleAxis(const std::vector<float>& in, int inW, int inH, int outW, bool horizontal) {
  const int inLen = horizontal ? inW : inH;
  const int outLen = outW;
  const int lines = horizontal ? inH : inW;
  std::vector<float> out(size_t(outLen) * size_t(lines) * 4, 0.0f);
  const double scale = double(inLen) / double(outLen);
  for (int o = 0; o < outLen; ++o) {
    // Going from 5 pixels to 2 gives scale 2.5, so output 0 covers 0 to 2.5 and weighs inputs 0, 1
    // and 2 by 1, 1 and 0.5.
    double lo = o * scale, hi = (o + 1) * scale;
    if (scale < 1) {  // upscale: a one-pixel footprint centred on the sample
      // Going from 2 pixels to 4, output 1 has centre 0.25 and takes 0.75 of input 0 and 0.25 of
      // input 1. Output 0 starts at -0.25, which is why the index is clamped below.
      const double centre = (o + 0.5) * scale - 0.5;
      lo = centre;
      hi = centre + 1;
    }
    for (int line = 0; line < lines; ++line) {
      float acc[4] = {0, 0, 0, 0};
      double weightSum = 0;
      for (int i = int(std::floor(lo)); i < int(std::ceil(hi)); ++i) {
        const double w = std::min(hi, double(i + 1)) - std::max(lo, double(i));
        if (w <= 0) continue;
        const int clamped = std::clamp(i, 0, inLen - 1);
        const size_t idx = horizontal ? (size_t(line) * inW + clamped) * 4 : (size_t(clamped) * inW + line) * 4;
        for (int c = 0; c < 4; ++c) acc[c] += float(w) * in[idx + c];
        weightSum += w;
      }
      const size_t outIdx = horizontal ? (size_t(line) * outLen + o) * 4 : (size_t(o) * inW + line) * 4;
      for (int c = 0; c < 4; ++c) out[outIdx + c] = weightSum > 0 ? float(acc[c] / weightSum) : 0.0f;
    }
  }
  return out;
}

// Reads the buffer without bounds checks, so Get first matches the rectangle and the buffer size
// to the texture. Colour is multiplied by alpha before averaging so that transparent pixels add no
// colour to the result.
std::vector<uint8_t> Resample(const Texture& texture, const SDL_Rect& src, int width, int height) {
  const auto& pixels = texture.Pixels();
  std::vector<float> region(size_t(src.w) * size_t(src.h) * 4);
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) {
      const size_t in = (size_t(src.y + y) * size_t(texture.Width()) + size_t(src.x + x)) * 4;
      const size_t out = (size_t(y) * size_t(src.w) + size_t(x)) * 4;
      const float a = pixels[in + 3] / 255.0f;
      region[out + 0] = pixels[in + 0] * a;
      region[out + 1] = pixels[in + 1] * a;
      region[out + 2] = pixels[in + 2] * a;
      region[out + 3] = a;
    }
  const auto across = ResampleAxis(region, src.w, src.h, width, true);   // width x src.h
  const auto both = ResampleAxis(across, width, src.h, height, false);  // width x height
  auto toByte = [](float v) { return uint8_t(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
  for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
    const float a = both[i * 4 + 3];
    for (int c = 0; c < 3; ++c) rgba[i * 4 + c] = toByte(a > 0 ? both[i * 4 + c] / a : 0.0f);  // back to straight alpha
    rgba[i * 4 + 3] = toByte(a * 255.0f);
  }
  return rgba;
}

}  // namespace

ScaledBlitCache& ScaledBlitCache::Instance() {
  // Never destroyed: textures belong to the renderer, which may be gone at exit.
  static ScaledBlitCache* cache = new ScaledBlitCache();
  return *cache;
}

ScaledBlitCache::~ScaledBlitCache() { Clear(); }

size_t ScaledBlitCache::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<uint64_t>()(k.serial);
  for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh}) h = h * 1000003u ^ std::hash<int>()(v);
  return h;
}

void ScaledBlitCache::Clear() {
  for (auto& [key, entry] : entries_)
    if (entry.texture && entry.displayGeneration == Display::Generation()) SDL_DestroyTexture(entry.texture);
  entries_.clear();
  sightings_.clear();
  bytes_ = 0;
}

// A first request or a repeat within one frame answers false. After a request in frame 10, one in
// frame 11 or 12 answers true; one in frame 13 answers false but is stored, so frame 14 succeeds.
bool ScaledBlitCache::SeenBefore(const Key& key) {
  const long now = Time::FrameCount();
  // Sightings older than two frames would answer false anyway, so dropping them changes no result.
  if (sightings_.size() > 4 * kMaxEntries)
    std::erase_if(sightings_, [now](const auto& s) { return now - s.second > 2; });
  auto [it, inserted] = sightings_.try_emplace(key, now);
  if (inserted) return false;
  const long last = it->second;
  if (last == now) return false;  // asked again within the same frame: not yet steady
  it->second = now;
  return now - last <= 2;
}

// With kIdleFrames at 60, an entry last used in frame 100 survives frame 160 and goes in frame
// 161. Entries of an older display generation go whatever their age, without SDL_DestroyTexture,
// because their handle died with its renderer.
void ScaledBlitCache::Evict() {
  const long now = Time::FrameCount();
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (now - it->second.lastFrame > kIdleFrames || it->second.displayGeneration != Display::Generation()) {
      if (it->second.texture && it->second.displayGeneration == Display::Generation())
        SDL_DestroyTexture(it->second.texture);
      bytes_ -= std::min(bytes_, it->second.bytes);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

ScaledBlitCache::Copy ScaledBlitCache::Get(SDL_Renderer* renderer, const Texture& texture, const SDL_Rect& source,
                                           int width, int height, bool steady) {
  if (width <= 0 || height <= 0 || source.w <= 0 || source.h <= 0) return {};
  if (source.x < 0 || source.y < 0 || source.x + source.w > texture.Width() || source.y + source.h > texture.Height())
    return {};
  // MutablePixels lets callers resize the buffer, while Resample indexes it by width and height.
  if (size_t(texture.Width()) * size_t(texture.Height()) * 4 != texture.Pixels().size()) return {};
  const Key key{texture.ContentSerial(), source.x, source.y, source.w, source.h, width, height};
  auto it = entries_.find(key);
  if (it != entries_.end() && it->second.displayGeneration == Display::Generation()) {
    it->second.lastFrame = Time::FrameCount();
    return {it->second.texture, it->second.opaque};
  }
  // SeenBefore stands first so that the sighting is recorded for a steady request too.
  if (!SeenBefore(key) && !steady) return {.pending = true};
  const size_t bytes = size_t(width) * size_t(height) * 4;
  if (entries_.size() >= kMaxEntries || bytes_ + bytes > kMaxBytes) Evict();
  if (entries_.size() >= kMaxEntries || bytes_ + bytes > kMaxBytes) return {};
  const std::vector<uint8_t> rgba = Resample(texture, source, width, height);
  SDL_Texture* made = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!made) return {};
  SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
  SDL_UpdateTexture(made, nullptr, rgba.data(), width * 4);
  bool opaque = true;
  // Tests the rounded bytes and stops at the first alpha below 255.
  for (size_t i = 3; i < rgba.size() && opaque; i += 4) opaque = rgba[i] == 255;
  entries_[key] = Entry{made, Display::Generation(), Time::FrameCount(), bytes, opaque};
  bytes_ += bytes;
  return {made, opaque};
}

}  // namespace eng
