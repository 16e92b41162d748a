#pragma once
// Byte writer and reader for the binary formats of the framework. Numbers are little-endian.
//
// The reader never reads past its buffer: every read checks what is left, and a length or count
// read from the bytes is checked against what is left before anything is allocated for it. The
// first failure is kept (with the byte position where it happened) and every later read fails
// too, so a caller reads a whole record and checks Ok() once. Nothing here throws.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Vantor {

class BinaryWriter {
 public:
  BinaryWriter() { bytes_.reserve(16); }

  void WriteByte(uint8_t value) { bytes_.push_back(value); }
  void WriteBytes(std::span<const uint8_t> bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
  void WriteText(std::string_view text) {
    WriteBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  }

  // Integers and floating-point numbers at their full width, little-endian.
  template <class T>
    requires std::is_arithmetic_v<T>
  void WriteLittleEndian(T value) {
    using Bits = std::conditional_t<sizeof(T) == 1, uint8_t,
                                    std::conditional_t<sizeof(T) == 2, uint16_t,
                                                       std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
    static_assert(sizeof(Bits) == sizeof(T));
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);  // the web toolchain's library has no std::bit_cast
    for (size_t i = 0; i < sizeof(T); ++i) {
      bytes_.push_back(uint8_t(bits & 0xFF));
      bits = Bits(uint64_t(bits) >> 8);
    }
  }

  // A writer that failed keeps its first reason; what it wrote is then not to be used.
  void Fail(std::string reason) {
    if (error_.empty()) error_ = std::move(reason);
  }
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
  std::string error_;
};

class BinaryReader {
 public:
  explicit BinaryReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  size_t Position() const { return position_; }
  size_t Remaining() const { return Ok() ? bytes_.size() - position_ : 0; }
  bool AtEnd() const { return position_ == bytes_.size(); }

  bool ReadByte(uint8_t& out) {
    if (!Require(1, "a byte")) return false;
    out = bytes_[position_++];
    return true;
  }

  // A view of the next `count` bytes (into the reader's buffer), which are then passed.
  bool ReadBytes(size_t count, std::span<const uint8_t>& out) {
    if (!Require(count, "bytes")) return false;
    out = bytes_.subspan(position_, count);
    position_ += count;
    return true;
  }

  template <class T>
    requires std::is_arithmetic_v<T>
  bool ReadLittleEndian(T& out) {
    using Bits = std::conditional_t<sizeof(T) == 1, uint8_t,
                                    std::conditional_t<sizeof(T) == 2, uint16_t,
                                                       std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;
    if (!Require(sizeof(T), "a number")) return false;
    uint64_t bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i) bits |= uint64_t(bytes_[position_ + i]) << (8 * i);
    position_ += sizeof(T);
    const Bits narrow = Bits(bits);
    std::memcpy(&out, &narrow, sizeof out);
    return true;
  }

  // A count of items read from the bytes, each taking at least `minBytesEach` bytes: fails unless
  // that many items can still follow, so no count makes the caller allocate more than the buffer
  // can fill.
  bool CheckCount(uint64_t count, size_t minBytesEach, std::string_view field) {
    if (!Ok()) return false;
    const uint64_t each = minBytesEach == 0 ? 1 : minBytesEach;
    if (count <= Remaining() / each) return true;
    Fail(std::string(field) + " " + std::to_string(count) + " is more than the " + std::to_string(Remaining()) +
         " bytes left can hold");
    return false;
  }

  // Keeps the first reason, with the position it was found at; later reads all fail.
  void Fail(std::string_view reason) {
    if (error_.empty()) error_ = "at byte " + std::to_string(position_) + ": " + std::string(reason);
  }
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

 private:
  bool Require(size_t count, std::string_view what) {
    if (!Ok()) return false;
    if (count <= bytes_.size() - position_) return true;
    Fail("the data ends early (" + std::string(what) + ": " + std::to_string(count) + " needed, " +
         std::to_string(bytes_.size() - position_) + " left)");
    return false;
  }

  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
  std::string error_;
};

}  // namespace Vantor
