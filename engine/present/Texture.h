#pragma once
// A picture's pixels: loaded from a PNG by resource path (cached, via SDL_image) or made by code
// from an RGBA buffer. The pixels stay in memory; the GPU copy is uploaded lazily on first use
// and again whenever the renderer was re-created or the pixels changed. Filtering is linear.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Texture;
struct SDL_Surface;

namespace eng {

class Texture;
using TexturePtr = std::shared_ptr<Texture>;

class Texture {
 public:
  // RGBA bytes, row by row from the top, 4 bytes per pixel (straight, not premultiplied alpha).
  Texture(int width, int height, std::vector<uint8_t> rgba, std::string name = {});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // A PNG under the asset folder by resource path ("pictures/star" or "pictures/star.png").
  // Loaded once and cached; a missing, damaged or oversized file logs an error and gives nullptr
  // (engine/present/PngFile.h says which files are read).
  static TexturePtr Load(std::string_view resourcePath);
  // A PNG at a file path (not cached). Other kinds of picture are refused (logged, nullptr).
  static TexturePtr LoadFile(const std::string& filePath);
  static TexturePtr FromPixels(int width, int height, std::vector<uint8_t> rgba, std::string name = {});
  // Copies any SDL surface (text renderings, decoded images); null or bad surfaces give nullptr.
  static TexturePtr FromSurface(SDL_Surface* surface, std::string name = {});
  static void ClearCache();

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Name() const { return name_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // Edit the pixels in place, then call MarkDirty so the next draw uploads them.
  std::vector<uint8_t>& MutablePixels() { return pixels_; }
  void MarkDirty() {
    dirty_ = true;
    serial_ = NextSerial();
  }
  // Changes whenever the pixels may have changed; unique across all textures of the process.
  uint64_t ContentSerial() const { return serial_; }
  // Replaces the pixels (and size).
  void SetPixels(int width, int height, std::vector<uint8_t> rgba);

  // The renderer's texture, uploaded now if needed; null while no display is open.
  SDL_Texture* Sdl() const;

 private:
  void ReleaseGpu() const;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  std::string name_;
  mutable SDL_Texture* gpu_ = nullptr;
  mutable uint64_t gpuGeneration_ = 0;
  mutable int gpuWidth_ = 0;
  mutable int gpuHeight_ = 0;
  mutable bool dirty_ = true;
  uint64_t serial_ = NextSerial();

  static uint64_t NextSerial() {
    static uint64_t next = 0;
    return ++next;
  }
};

}  // namespace eng
