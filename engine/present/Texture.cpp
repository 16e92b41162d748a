/*
 * Keeps RGBA pixels in memory as the master copy and derives an SDL texture from them on demand.
 * The factories end in the constructor, which enforces that the buffer holds width times height
 * times 4 bytes. Editing the pixels raises a dirty flag and takes a new content serial: Sdl()
 * clears the flag when it uploads, while the serial lets other caches notice the change. The GPU
 * handle is valid for one display generation and is forgotten, not destroyed, once that has
 * passed.
 */
#include "engine/present/Texture.h"

#include <SDL.h>

#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/present/Display.h"
#include "engine/present/PngFile.h"

namespace eng {

namespace {
// The transparent comparator lets Load search with a string_view without building a string. The
// shared pointers here keep textures alive until ClearCache, and later still for whoever holds
// one.
std::map<std::string, TexturePtr, std::less<>>& Cache() {
  static std::map<std::string, TexturePtr, std::less<>> cache;
  return cache;
}

// Fully transparent pixels take the colour of an opaque neighbour, so linear filtering at a
// picture's edge blends towards the edge colour instead of towards black.
void BleedIntoTransparent(int w, int h, std::vector<uint8_t>& px) {
  // Neighbours are read from an untouched copy, so colour spreads exactly one pixel and does not
  // depend on scan order. Neighbours with any non-zero alpha count equally: reds of 200 and 100
  // give 150. The pixel's own alpha stays 0.
  std::vector<uint8_t> src = px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(size_t(y) * w + x) * 4];
      if (p[3] != 0) continue;
      int sum[3] = {0, 0, 0}, n = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          const uint8_t* q = &src[(size_t(ny) * w + nx) * 4];
          if (q[3] == 0) continue;
          for (int c = 0; c < 3; ++c) sum[c] += q[c];
          ++n;
        }
      if (n > 0)
        for (int c = 0; c < 3; ++c) p[c] = uint8_t(sum[c] / n);
    }
}

// Joining an absolute path would discard the asset folder, so Load runs IsSafePath before calling
// this.
std::filesystem::path ResolvePng(std::string_view resourcePath) {
  std::filesystem::path rel{std::string(resourcePath)};
  if (!rel.has_extension()) rel += ".png";
  return Paths::AssetDir() / rel;
}
}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> rgba, std::string name)
    : width_(width), height_(height), pixels_(std::move(rgba)), name_(std::move(name)) {
  // The sign tests are needed beside the size test: as size_t, -1 times -1 wraps to 1, so a 4-byte
  // buffer would match.
  if (width_ < 0 || height_ < 0 || pixels_.size() != size_t(width_) * size_t(height_) * 4) {
    Log::Error("Texture \"" + name_ + "\" has a pixel buffer that does not match its size; made empty");
    width_ = height_ = 0;
    pixels_.clear();
  }
}

Texture::~Texture() { ReleaseGpu(); }

// Const because the handle is just a cache of the pixels. It is cleared even when nothing is
// destroyed, so a stale handle cannot be used later.
void Texture::ReleaseGpu() const {
  // A texture of an older renderer was freed together with that renderer.
  if (gpu_ && gpuGeneration_ == Display::Generation() && Display::IsOpen()) SDL_DestroyTexture(gpu_);
  gpu_ = nullptr;
}

TexturePtr Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba, std::string name) {
  return std::make_shared<Texture>(width, height, std::move(rgba), std::move(name));
}

TexturePtr Texture::FromSurface(SDL_Surface* surface, std::string name) {
  if (!surface) {
    Log::Error("Texture \"" + name + "\" made from a missing surface");
    return nullptr;
  }
  RgbaPixels pixels = PixelsOfSurface(surface);
  if (!pixels) {
    Log::Error("Texture \"" + name + "\" could not be converted: " + pixels.error);
    return nullptr;
  }
  return FromPixels(pixels.width, pixels.height, std::move(pixels.rgba), std::move(name));
}

TexturePtr Texture::LoadFile(const std::string& filePath) {
  RgbaPixels pixels = ReadPngFile(filePath);
  if (!pixels) {
    Log::Error("Could not load picture \"" + filePath + "\": " + pixels.error);
    return nullptr;
  }
  auto texture = FromPixels(pixels.width, pixels.height, std::move(pixels.rgba), filePath);
  // No MarkDirty is needed, as a new texture starts dirty and nobody has seen its serial yet.
  BleedIntoTransparent(texture->width_, texture->height_, texture->pixels_);
  return texture;
}

// Failures are not cached, so a later call tries the file and logs again. Paths enter the cache
// only after passing the safety check, so a hit can skip it.
TexturePtr Texture::Load(std::string_view resourcePath) {
  auto& cache = Cache();
  if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
  if (!Resources::IsSafePath(resourcePath)) {
    Log::Error("Picture path leaves the asset folder: " + std::string(resourcePath));
    return nullptr;
  }
  auto texture = LoadFile(ResolvePng(resourcePath).string());
  if (texture) {
    texture->name_ = std::string(resourcePath);
    cache.emplace(std::string(resourcePath), texture);
  }
  return texture;
}

void Texture::ClearCache() { Cache().clear(); }

// Leaves the GPU texture alone; Sdl() sees the changed size on its next call and makes a new one.
void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
  if (width < 0 || height < 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
    Log::Error("Texture \"" + name_ + "\": new pixels do not match the given size; kept the old ones");
    return;
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
  MarkDirty();
}

SDL_Texture* Texture::Sdl() const {
  SDL_Renderer* renderer = Display::Renderer();
  if (!renderer || width_ == 0 || height_ == 0) return nullptr;
  // Must come before the size check, so that a handle from an older renderer is dropped rather
  // than compared.
  if (gpu_ && gpuGeneration_ != Display::Generation()) gpu_ = nullptr;  // renderer was re-created
  if (gpu_ && (gpuWidth_ != width_ || gpuHeight_ != height_)) ReleaseGpu();
  if (!gpu_) {
    gpu_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width_, height_);
    if (!gpu_) {
      Log::Error("Could not upload texture \"" + name_ + "\": " + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(gpu_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(gpu_, SDL_ScaleModeLinear);
    gpuGeneration_ = Display::Generation();
    gpuWidth_ = width_;
    gpuHeight_ = height_;
    // A new SDL texture has no picture in it yet, so the upload below must run even if the pixels
    // did not change.
    dirty_ = true;
  }
  if (dirty_) {
    SDL_UpdateTexture(gpu_, nullptr, pixels_.data(), width_ * 4);
    dirty_ = false;
  }
  return gpu_;
}

}  // namespace eng
