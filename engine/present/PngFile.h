#pragma once
// Reading PNG files (pictures, captures) into RGBA pixels through SDL_image, guarded against
// files that would make the decoder misbehave. Before anything is decoded the whole file is
// checked: the PNG signature, a header chunk first, every chunk inside the file up to the end
// chunk, and a size of at most kMaxPictureSide pixels on a side and kMaxPicturePixels in all.
// Two reasons: the decoder makes room for every pixel the header claims before it reads any, so
// a few damaged bytes could ask for gigabytes; and it does not notice a file that ends early,
// so a file cut inside a chunk could keep it reading the same bytes forever.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace eng {

inline constexpr int kMaxPictureSide = 8192;
inline constexpr int64_t kMaxPicturePixels = int64_t(4096) * 4096;
// A PNG of the largest allowed size at 16 bits per channel holds well under this.
inline constexpr uintmax_t kMaxPngFileBytes = uintmax_t(256) << 20;

// 8-bit RGBA pixels (straight alpha), row by row from the top, or why there are none.
struct RgbaPixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  std::string error;  // empty when the pixels are there

  explicit operator bool() const { return error.empty(); }
};

// Why `bytes` are not a whole PNG of an allowed size ("the file ends inside chunk \"tRNS\"",
// "9000 x 1 pixels, more than a picture may have ..."); empty when they are. What lies inside
// the chunks (checksums, compressed pixels) is left to the decoder.
std::string PngLayoutFault(std::string_view bytes);

// The pixels of the PNG at `file`, or why it gave none. Nothing is logged here.
RgbaPixels ReadPngFile(const std::filesystem::path& file);

// The pixels of a surface of any format, converted; null or unconvertible surfaces give an error.
RgbaPixels PixelsOfSurface(SDL_Surface* surface);

}  // namespace eng
