#pragma once
// C::Encrypt: a repeating-key XOR mask over a range of bytes. Masking twice with the same key
// gives the bytes back. It hides text from a casual look at a file; it is not encryption
// against anyone who tries.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Vantor::C::Encrypt {

// XORs bytes[i], for i from startIndex to startIndex + length - 1, with code[i % code.size()]
// (the key repeats from the start of the array, not from startIndex). Fails, changing nothing,
// with "Code is invalid." for a missing key, "Code length is invalid." for an empty one and
// "Start index or length is invalid." for a negative start or length or a range beyond the
// bytes; a missing byte array is ignored. The reason goes to `error` when given, else to the
// log.
bool GetSelfXorBytes(std::vector<uint8_t>* bytes, int startIndex, int length, const std::vector<uint8_t>* code,
                     std::string* error = nullptr);
// The same over bytes that are always there and a key that always is (it may be empty).
bool GetSelfXorBytes(std::span<uint8_t> bytes, int startIndex, int length, std::span<const uint8_t> code,
                     std::string* error = nullptr);

}  // namespace Vantor::C::Encrypt
