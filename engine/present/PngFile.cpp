/*
 * Reads a PNG file into tightly packed RGBA bytes, checking its layout before the decoder sees it.
 * ReadPngFile limits the file size, loads the bytes, has PngLayoutFault check signature, header,
 * dimensions and chunk bounds, then decodes with SDL_image and hands the surface to
 * PixelsOfSurface. The fault functions return an empty string when they find nothing wrong;
 * failures travel as a result whose `error` holds the reason.
 */
#include "engine/present/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

namespace eng {
namespace {

constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};
constexpr size_t kChunkFrame = 12;       // length, type and checksum around a chunk's data
constexpr uint32_t kHeaderLength = 13;   // width, height and five one-byte fields
// The 8-byte signature, then the header chunk's 4-byte length and 4-byte type, put the width at
// 16; the height follows 4 bytes later.
constexpr size_t kWidthAt = 16, kHeightAt = 20;

RgbaPixels Failed(std::string why) {
  RgbaPixels pixels;
  pixels.error = why.empty() ? "the decoder gave no reason" : std::move(why);
  return pixels;
}

// The caller must make sure that four bytes exist at `at`. The bytes 00 00 01 02 give 258.
uint32_t BigEndian(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | uint8_t(bytes[at + i]);
  return value;
}

std::string_view ChunkType(std::string_view bytes, size_t at) { return bytes.substr(at + 4, 4); }

// "chunk \"tRNS\"" for a type of letters; a damaged type is named by where it stands.
std::string ChunkName(std::string_view bytes, size_t at) {
  const std::string_view type = ChunkType(bytes, at);
  const bool letters = std::all_of(type.begin(), type.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
  return letters ? "chunk \"" + std::string(type) + "\"" : "the chunk at byte " + std::to_string(at);
}

std::string SizeFault(std::string_view bytes) {
  const uint32_t width = BigEndian(bytes, kWidthAt), height = BigEndian(bytes, kHeightAt);
  // The product is taken in 64 bits because two 32-bit sides could wrap around in 32.
  if (width <= uint32_t(kMaxPictureSide) && height <= uint32_t(kMaxPictureSide) &&
      uint64_t(width) * height <= uint64_t(kMaxPicturePixels))
    return {};
  return std::to_string(width) + " x " + std::to_string(height) + " pixels, more than a picture may have (" +
         std::to_string(kMaxPictureSide) + " on a side, " + std::to_string(kMaxPicturePixels) + " in all)";
}

// Every chunk lies inside the file, up to and with the end chunk.
std::string ChunksFault(std::string_view bytes) {
  constexpr size_t kLengthAndType = 8;
  for (size_t at = kSignature.size();;) {
    // `at` stays within the file, because the check below admits only chunks that fit whole, so
    // this subtraction cannot wrap.
    const size_t left = bytes.size() - at;
    if (left == 0) return "the file ends before its end chunk";
    if (left < kLengthAndType) return "the file ends inside the chunk at byte " + std::to_string(at);
    const uint32_t length = BigEndian(bytes, at);
    // Compares against the space left instead of adding to `length`: with 20 bytes left, a chunk
    // may hold at most 8 bytes of data.
    if (left < kChunkFrame || length > left - kChunkFrame) return "the file ends inside " + ChunkName(bytes, at);
    if (ChunkType(bytes, at) == "IEND") return {};
    at += kChunkFrame + length;
  }
}

}  // namespace

std::string PngLayoutFault(std::string_view bytes) {
  if (!bytes.starts_with(kSignature)) return "not a PNG picture";
  // 8 + 12 + 13 = 33 bytes. This length is checked before any field is read, which SizeFault
  // relies on.
  const size_t headerEnd = kSignature.size() + kChunkFrame + kHeaderLength;
  if (bytes.size() < headerEnd || ChunkType(bytes, kSignature.size()) != "IHDR" ||
      BigEndian(bytes, kSignature.size()) != kHeaderLength)
    return "a PNG picture that does not begin with a whole header chunk";
  if (std::string fault = SizeFault(bytes); !fault.empty()) return fault;
  return ChunksFault(bytes);
}

RgbaPixels ReadPngFile(const std::filesystem::path& file) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return Failed(error.message());
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxPngFileBytes)
    return Failed(std::to_string(size) + " bytes, more than a picture file may have (" +
                  std::to_string(kMaxPngFileBytes) + ")");
  std::string bytes(size_t(size), '\0');
  std::ifstream in(file, std::ios::binary);
  // Also fails when the file did not open or has become shorter than the size measured above.
  if (!in.read(bytes.data(), std::streamsize(size))) return Failed("the file could not be read");
  if (std::string fault = PngLayoutFault(bytes); !fault.empty()) return Failed(std::move(fault));
  // The stream reads straight from `bytes` without copying, so the buffer has to outlive the
  // decoding.
  SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!memory) return Failed(SDL_GetError());
  SDL_Surface* decoded = IMG_LoadPNG_RW(memory);
  // IMG_LoadPNG_RW leaves the stream open, so it is closed here whether or not decoding worked.
  SDL_RWclose(memory);
  if (!decoded) return Failed(IMG_GetError());
  RgbaPixels pixels = PixelsOfSurface(decoded);
  SDL_FreeSurface(decoded);
  return pixels;
}

// Copies the surface into RGBA byte order through a converted surface of its own; the one passed
// in remains the caller's to free.
RgbaPixels PixelsOfSurface(SDL_Surface* surface) {
  if (!surface) return Failed("no surface");
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!converted) return Failed(SDL_GetError());
  RgbaPixels pixels;
  pixels.width = converted->w;
  pixels.height = converted->h;
  const size_t rowBytes = size_t(converted->w) * 4;
  pixels.rgba.resize(rowBytes * size_t(converted->h));
  SDL_LockSurface(converted);
  // Goes row by row because the surface's pitch may include padding that the packed result leaves
  // out. The rowBytes test avoids indexing an empty vector when the width is 0.
  for (int y = 0; rowBytes > 0 && y < converted->h; ++y)
    std::memcpy(&pixels.rgba[size_t(y) * rowBytes], static_cast<const uint8_t*>(converted->pixels) + size_t(y) * converted->pitch,
                rowBytes);
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  return pixels;
}

}  // namespace eng
