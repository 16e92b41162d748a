#pragma once
// Pictures drawn at a size other than their own are resampled once, with proper area
// averaging, and kept at that size. The software (headless) renderer then copies them pixel for
// pixel instead of stretching every frame, which is both faster and smoother for downscaled
// art. Entries nobody drew for a while are dropped.
#include <cstdint>
#include <unordered_map>

#include <SDL.h>

namespace eng {

class Texture;

class ScaledBlitCache {
 public:
  static ScaledBlitCache& Instance();
  ~ScaledBlitCache();

  // The part `source` of `texture` resampled to width x height, or nullptr when it cannot be
  // made (the caller then draws the usual way).
  SDL_Texture* Get(SDL_Renderer* renderer, const Texture& texture, const SDL_Rect& source, int width, int height);
  void Clear();
  size_t Size() const { return entries_.size(); }

  static constexpr size_t kMaxEntries = 1024;
  static constexpr long kIdleFrames = 90;

 private:
  struct Key {
    uint64_t serial;
    int sx, sy, sw, sh, dw, dh;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    SDL_Texture* texture = nullptr;
    uint64_t displayGeneration = 0;
    long lastFrame = 0;
  };
  void Evict();

  std::unordered_map<Key, Entry, KeyHash> entries_;
};

}  // namespace eng
