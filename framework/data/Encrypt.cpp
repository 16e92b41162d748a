/*
 * XORs part of a byte array in place with a repeating key. Both public overloads end in one range
 * routine, which checks the key and range before changing a byte, and every refusal goes through
 * one helper that reports it.
 */
#include "framework/data/Encrypt.h"

#include "engine/core/Log.h"

namespace Vantor::C::Encrypt {

namespace {

bool Refuse(const char* reason, std::string* error) {
  if (error)
    *error = reason;
  else
    eng::Log::Error(reason, "Encrypt");
  return false;
}

// The key index follows the array position: with a 3-byte code and startIndex 4, bytes[4] meets
// code[1].
bool MaskRange(std::span<uint8_t> bytes, int startIndex, int length, std::span<const uint8_t> code,
               std::string* error) {
  if (code.empty()) return Refuse("Code length is invalid.", error);
  if (startIndex < 0 || length < 0 || size_t(startIndex) + size_t(length) > bytes.size())
    return Refuse("Start index or length is invalid.", error);
  for (size_t i = size_t(startIndex); i < size_t(startIndex) + size_t(length); ++i) bytes[i] ^= code[i % code.size()];
  return true;
}

}  // namespace

bool GetSelfXorBytes(std::vector<uint8_t>* bytes, int startIndex, int length, const std::vector<uint8_t>* code,
                     std::string* error) {
  if (!code) return Refuse("Code is invalid.", error);
  if (code->empty()) return Refuse("Code length is invalid.", error);
  // Checked after the key, so a bad key fails even without an array.
  if (!bytes) return true;
  return MaskRange(*bytes, startIndex, length, *code, error);
}

bool GetSelfXorBytes(std::span<uint8_t> bytes, int startIndex, int length, std::span<const uint8_t> code,
                     std::string* error) {
  return MaskRange(bytes, startIndex, length, code, error);
}

}  // namespace Vantor::C::Encrypt
