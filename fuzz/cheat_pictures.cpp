// Pictures the cheat panel opens from disk (a folder of ball pictures, a background file), read
// by the engine's decoder. Any file either gives a picture within the allowed size whose pixels
// fill it exactly, or logs why it does not and gives nothing. A small picture that loads, saved
// again as a PNG, loads to the same pixels (the edge bleed of clear pixels takes its colours
// from opaque neighbours only, so a second load leaves them as the first made them).
// Each input is also read with every chunk's checksum made right, so that changes inside the
// chunks reach the decoder instead of stopping at the checksum.
#include <zlib.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/present/Capture.h"
#include "engine/present/PngFile.h"
#include "engine/present/Texture.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Larger pictures are only checked for their size: writing them again would slow the run
// without reaching more of the reader.
constexpr int64_t kMaxResavedPixels = 64 * 64;

std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}

uint32_t ReadBigEndian(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | uint8_t(bytes[at + i]);
  return value;
}

// The bytes with the checksum after each whole chunk (length, type, data) rewritten.
std::string WithChunkChecksums(std::string bytes) {
  constexpr size_t kSignatureSize = 8;
  for (size_t at = kSignatureSize; at + 12 <= bytes.size();) {
    const uint64_t length = ReadBigEndian(bytes, at);
    if (at + 12 + length > bytes.size()) break;
    const auto* typeAndData = reinterpret_cast<const Bytef*>(bytes.data() + at + 4);
    const uint32_t crc = uint32_t(crc32(0, typeAndData, uInt(4 + length)));
    for (size_t i = 0; i < 4; ++i) bytes[at + 8 + length + i] = char(crc >> (24 - 8 * i));
    at += 12 + length;
  }
  return bytes;
}

void CheckResaved(const eng::Texture& picture) {
  const eng::Image image{picture.Width(), picture.Height(), picture.Pixels()};
  const std::filesystem::path resaved = Folder() / "resaved.png";
  FUZZ_CHECK(image.SavePng(resaved));
  const eng::TexturePtr again = eng::Texture::LoadFile(resaved.string());
  FUZZ_CHECK(again != nullptr);
  FUZZ_CHECK(again->Width() == picture.Width() && again->Height() == picture.Height());
  FUZZ_CHECK(again->Pixels() == picture.Pixels());
}

void CheckPicture(std::string_view bytes) {
  const std::filesystem::path file = Folder() / "picture.png";
  fuzz::WriteFile(file, bytes);
  eng::LogCapture log;
  const eng::TexturePtr picture = eng::Texture::LoadFile(file.string());
  if (!picture) {
    FUZZ_CHECK(log.CountLevel(eng::LogLevel::Error) > 0);
    return;
  }
  const int width = picture->Width(), height = picture->Height();
  FUZZ_CHECK(width > 0 && height > 0);
  FUZZ_CHECK(width <= eng::kMaxPictureSide && height <= eng::kMaxPictureSide);
  FUZZ_CHECK(int64_t(width) * height <= eng::kMaxPicturePixels);
  FUZZ_CHECK(picture->Pixels().size() == size_t(width) * size_t(height) * 4);
  if (int64_t(width) * height <= kMaxResavedPixels) CheckResaved(*picture);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  Folder() = fuzz::ScratchDir("pictures");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::Text(data, size);
  CheckPicture(bytes);
  const std::string mended = WithChunkChecksums(std::string(bytes));
  if (mended != bytes) CheckPicture(mended);
  return 0;
}
