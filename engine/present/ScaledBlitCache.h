#pragma once
// Pictures drawn at a size other than their own are resampled once, with proper area
// averaging, and kept at that size. The software (headless) renderer then copies them pixel for
// pixel instead of stretching every frame, which is both faster and smoother for downscaled
// art. A size is kept only once it has been asked for in two frames running, so a zoom that
// changes every size every frame makes no copies at all. Entries nobody drew for a while are
// dropped, and the copies stay within a memory budget.
#include <cstdint>
#include <unordered_map>

#include <SDL.h>

namespace eng {

class Texture;

class ScaledBlitCache {
 public:
  static ScaledBlitCache& Instance();
  ~ScaledBlitCache();

  struct Copy {
    SDL_Texture* texture = nullptr;  // nullptr: draw the usual way
    bool opaque = false;             // every pixel fully opaque: can be copied without blending
    bool pending = false;            // no copy yet, but one is made if the size is asked for again
  };
  // The part `source` of `texture` resampled to width x height. `steady`: the caller knows the
  // size is kept (a cached layer), so the copy is made without waiting for a second frame.
  Copy Get(SDL_Renderer* renderer, const Texture& texture, const SDL_Rect& source, int width, int height,
           bool steady = false);
  void Clear();
  size_t Size() const { return entries_.size(); }

  static constexpr size_t kMaxEntries = 1024;
  static constexpr long kIdleFrames = 60;
  static constexpr size_t kMaxBytes = 32u << 20;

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
    size_t bytes = 0;
    bool opaque = false;
  };
  void Evict();
  // True once the same copy was asked for in an earlier frame as well.
  bool SeenBefore(const Key& key);

  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::unordered_map<Key, long, KeyHash> sightings_;  // key -> frame it was last asked for
  size_t bytes_ = 0;
};

}  // namespace eng
