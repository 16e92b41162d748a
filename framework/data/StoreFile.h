#pragma once
// The store file of Data: its byte layout and the file operations that keep it whole.
//
// Layout (see README.md): a 13-byte header, then the serialized map.
//   bytes 0-3   "VDAT"
//   byte  4     format version, 1
//   bytes 5-8   length of the map's bytes, unsigned 32-bit little-endian
//   bytes 9-12  CRC-32 (IEEE) of the map's bytes, little-endian
//   then        Serialize::ToBinary of the map (string keys, byte-array values)
// A file of no bytes at all is an empty store.
//
// A write goes to "<file>.tmp", is flushed to the disk and then renamed over the file, so the
// file holds the old store or the new one whatever moment the process is killed at.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Vantor::detail {

using StoreMap = std::map<std::string, std::vector<uint8_t>, std::less<>>;

inline constexpr size_t kStoreHeaderBytes = 13;
// No store is larger: a bigger file is not read (it is taken for damaged) and none is written.
inline constexpr size_t kMaxStoreBytes = 64u << 20;

// CRC-32 (IEEE 802.3, as zlib computes it).
uint32_t Crc32(std::span<const uint8_t> bytes);

std::vector<uint8_t> EncodeStore(const StoreMap& map);
// The header that announces `payload`, then the payload: a file whose map is those bytes.
std::vector<uint8_t> FrameStore(std::span<const uint8_t> payload);
// The map the bytes hold (no bytes: an empty map); nullopt with the reason for anything else.
std::optional<StoreMap> DecodeStore(std::span<const uint8_t> bytes, std::string& error);

// What reading a store file found.
struct LoadResult {
  enum class Kind { Loaded, Missing, Unreadable, Damaged };
  Kind kind = Kind::Missing;
  StoreMap map;        // Loaded
  std::string reason;  // Unreadable, Damaged
};
// Reads and decodes the file. Touches nothing, logs nothing: callable from a worker thread.
LoadResult ReadStore(const std::filesystem::path& file);

struct WriteOutcome {
  bool ok = true;
  std::string error;
};
// Writes `bytes` to the temporary file, flushes it to the disk, renames it over `file` (and,
// natively, flushes the folder so the rename itself lasts). On failure the file is unchanged and
// the temporary file is removed. Logs nothing: callable from a worker thread.
WriteOutcome WriteFileAtomically(const std::filesystem::path& file, std::span<const uint8_t> bytes);
std::filesystem::path TemporaryFileFor(const std::filesystem::path& file);

// Renames a damaged file to "<file>.damaged-<time>" (with "-2", "-3", ... when taken); the new
// name, or nullopt with the reason.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error);

// Faults a test puts in the next writes, to show what a killed process or a full disk leaves.
struct WriteFaults {
  std::optional<size_t> stopAfterBytes;  // the process "dies" after this many bytes of the temporary file
  bool failRename = false;               // the rename fails (the temporary file is complete)
};
WriteFaults& TestWriteFaults();

}  // namespace Vantor::detail
