/*
 * Checks that a PNG's chunk layout and size are examined before the decoder sees the file. The
 * helpers build files byte by byte, or take one the engine saved and cut or patch it. Each damaged
 * file then goes through both Texture::LoadFile and Image::LoadPng, which must refuse it and log
 * the reason. Sizes exactly at the limits must still pass.
 */
#include "engine/present/PngFile.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/present/Capture.h"
#include "engine/present/Texture.h"
#include "tests/support/TempFolder.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// PNG stores its integers with the highest byte first: 300 becomes 00 00 01 2C.
std::string BigEndian(uint32_t value) {
  return {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
}

// The length counts the data alone, but the checksum covers type and data together. An empty chunk
// such as IEND therefore takes 12 bytes: length, type and checksum.
std::string Chunk(std::string_view type, std::string_view data) {
  const std::string body = std::string(type) + std::string(data);
  const uint32_t checksum = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
  return BigEndian(uint32_t(data.size())) + body + BigEndian(checksum);
}

const std::string kSignature{"\x89PNG\r\n\x1a\n", 8};

// A 4 x 4 picture of three palette colours; `transparency` is its tRNS chunk, whole or cut.
std::string PalettePicture(std::string_view transparency) {
  // The explicit count of 5 keeps the zero bytes, which would otherwise end the string early. They
  // follow the width and height: 2 bits per pixel, then colour type 3, a palette.
  const std::string header = BigEndian(4) + BigEndian(4) + std::string("\x02\x03\x00\x00\x00", 5);
  // Signature 8, header chunk 25 and palette chunk 21 bytes: whatever is appended starts at byte
  // 54, the offset one of the cases below expects in its message.
  return kSignature + Chunk("IHDR", header) + Chunk("PLTE", std::string("\xff\0\0\0\xff\0\0\0\xff", 9)) +
         std::string(transparency);
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A PNG as the engine writes it, of the given size.
std::string SavedPng(const ::test::TempFolder& folder, int width, int height) {
  const Image image{width, height, std::vector<uint8_t>(size_t(width) * height * 4, 200)};
  const fs::path file = folder / "saved.png";
  EXPECT_TRUE(image.SavePng(file));
  return ReadBytes(file);
}

// The same bytes with another size in the header (its checksum left as it was).
std::string WithSize(std::string png, uint32_t width, uint32_t height) {
  // The width sits at byte 16, after the signature (8), the chunk length (4) and its type (4); the
  // height follows it.
  png.replace(16, 8, BigEndian(width) + BigEndian(height));
  return png;
}

TEST(PngFile, DamagedOrOversizedFilesAreRefusedBeforeDecodingWithTheReasonLogged) {
  ::test::TempFolder folder{"tubesort-png"};
  const std::string good = SavedPng(folder, 3, 2);
  const std::string iend = Chunk("IEND", "");
  struct Case {
    const char* name;
    std::string bytes;
    const char* logged;
  };
  // Offsets come from the chunk layout. The header's type is at byte 12. Dropping the end chunk
  // and 6 more bytes removes the last checksum and 2 bytes of pixel data. Nine bytes of the tRNS
  // chunk are its length, its type and one byte of data. A type that is not letters is reported by
  // its offset instead of a name. 4097 x 4096 keeps both sides within the limit but exceeds the
  // pixel count of 4096 x 4096.
  const Case cases[] = {
      {"empty", "", "not a PNG picture"},
      {"another kind of picture", "BM" + std::string(60, '\0'), "not a PNG picture"},
      {"signature alone", kSignature, "does not begin with a whole header chunk"},
      {"header chunk renamed", std::string(good).replace(12, 4, "IHDX"), "does not begin with a whole header chunk"},
      {"cut inside the header", good.substr(0, 20), "does not begin with a whole header chunk"},
      {"cut inside the pixel data", good.substr(0, good.size() - iend.size() - 6), "the file ends inside chunk \"IDAT\""},
      {"end chunk missing", good.substr(0, good.size() - iend.size()), "the file ends before its end chunk"},
      {"chunk length beyond the file", PalettePicture(BigEndian(0x7FFFFFFF) + "tRNS\xff") + iend,
       "the file ends inside chunk \"tRNS\""},
      // Cut inside a small chunk, this file kept the decoder reading the same bytes forever.
      {"cut inside the transparency", PalettePicture(Chunk("tRNS", "\xff\x80\x00").substr(0, 9)),
       "the file ends inside chunk \"tRNS\""},
      {"damaged chunk type", PalettePicture(BigEndian(3) + std::string("\x01\x02\x03\x04x", 5)),
       "the file ends inside the chunk at byte 54"},
      // A header like this made the decoder ask for 40 GB before reading a pixel.
      {"huge header", WithSize(good, 100000, 100000), "100000 x 100000 pixels, more than a picture may have"},
      {"too wide", WithSize(good, 8193, 1), "8193 x 1 pixels"},
      {"too many pixels", WithSize(good, 4097, 4096), "4097 x 4096 pixels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder.Write("case.png", c.bytes);
    // A new capture for each case, so the count of two is one error from each loader.
    LogCapture log;
    EXPECT_EQ(Texture::LoadFile(file.string()), nullptr);
    EXPECT_FALSE(Image::LoadPng(file).has_value());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2u);
    EXPECT_TRUE(log.ContainsFragment(c.logged)) << log.Records().front().message;
  }
}

TEST(PngFile, PicturesUpToTheLimitsRead) {
  ::test::TempFolder folder{"tubesort-png"};
  const std::string small = SavedPng(folder, 3, 2);
  struct Case {
    uint32_t width, height;
  };
  // The longest side is 8192, and both 4096 x 4096 and 2048 x 8192 come to exactly 16777216
  // pixels.
  for (const Case c : {Case{8192, 1}, Case{1, 8192}, Case{4096, 4096}, Case{2048, 8192}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // Only the header is changed, so the pixel data still belongs to a 3 x 2 picture and the
    // checksum is stale. The layout check looks at neither, which lets large sizes be tried
    // without building large files.
    EXPECT_EQ(PngLayoutFault(WithSize(small, c.width, c.height)), "");
  }
  // This one is a real picture of the greatest width, so it passes through the decoder as well.
  const RgbaPixels wide = ReadPngFile(folder.Write("wide.png", SavedPng(folder, kMaxPictureSide, 1)));
  ASSERT_TRUE(wide) << wide.error;
  EXPECT_EQ(wide.width, kMaxPictureSide);
  EXPECT_EQ(wide.rgba.size(), size_t(kMaxPictureSide) * 4);
  const RgbaPixels palette = ReadPngFile(folder.Write("palette.png", PalettePicture(Chunk("tRNS", "\xff\x80\x00")) +
                                                                         Chunk("IDAT", "") + Chunk("IEND", "")));
  EXPECT_FALSE(palette);  // whole chunks, but no pixels: the decoder's own answer
  EXPECT_NE(palette.error, "");
}

}  // namespace
}  // namespace eng
