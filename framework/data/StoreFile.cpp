/*
 * Turns a map of byte arrays into a framed, checksummed image and back, and moves that image to
 * and from disk. Loading checks the file's kind and size, then the header, the length and the
 * checksum, and only then parses the map. Saving fills a temporary file, flushes it and renames it
 * over the real one, in that order, so the real file is never half written. Failures come back as
 * values with a reason text, and descriptors are closed on every return path.
 */
#include "framework/data/StoreFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/core/Paths.h"
#include "engine/core/Storage.h"
#include "framework/data/BinaryIO.h"
#include "framework/data/Serialize.h"

namespace fs = std::filesystem;

namespace Vantor::detail {

namespace {

constexpr std::array<uint8_t, 4> kMagic = {'V', 'D', 'A', 'T'};
constexpr uint8_t kFormatVersion = 1;

// Eight tables: table[0] is the usual byte table; table[k] runs a byte through k more zero bytes,
// so eight bytes are folded in per step (the "slicing-by-8" form of the same CRC).
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

// Row 0 divides each byte by the reflected CRC-32 polynomial, bit by bit: 128 shifts down to 1 in
// seven steps and the eighth gives 0xEDB88320. The other rows are derived from the row before
// them, so k must rise.
CrcTables MakeCrcTables() {
  CrcTables tables{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][n] = c;
  }
  for (uint32_t n = 0; n < 256; ++n)
    for (size_t k = 1; k < 8; ++k) tables[k][n] = (tables[k - 1][n] >> 8) ^ tables[0][tables[k - 1][n] & 0xFF];
  return tables;
}

std::string SystemError(const char* action, const fs::path& path, int error) {
  return std::string(action) + " " + path.string() + ": " + std::strerror(error);
}

// Reads the header; the announced payload length and checksum, or nullopt with the reason.
bool ReadHeader(BinaryReader& reader, uint32_t& length, uint32_t& checksum, std::string& error) {
  std::span<const uint8_t> magic;
  uint8_t version = 0;
  // The size is tested first, so the comparison only runs when all four bytes were read.
  if (!reader.ReadBytes(kMagic.size(), magic) || !std::equal(magic.begin(), magic.end(), kMagic.begin())) {
    error = "it does not start with the store's mark";
    return false;
  }
  if (!reader.ReadByte(version) || version != kFormatVersion) {
    error = "format version " + std::to_string(version) + " is not " + std::to_string(kFormatVersion);
    return false;
  }
  if (!reader.ReadLittleEndian(length) || !reader.ReadLittleEndian(checksum)) {
    error = "the header is cut short";
    return false;
  }
  return true;
}

// Owns one descriptor and closes it when the scope ends. After Release it holds -1, so the
// destructor leaves the number alone; closing twice could hit a descriptor another thread has just
// been given.
struct FileDescriptor {
  int fd = -1;
  ~FileDescriptor() {
    if (fd >= 0) ::close(fd);
  }
  int Release() { return std::exchange(fd, -1); }
};

// write may take fewer bytes than asked, so the loop continues from what was accepted.
bool WriteAll(int fd, std::span<const uint8_t> bytes, int& error) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal interrupted the call before anything was written, so the same bytes are tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A return of 0 sets no errno, so EIO stands in for it; retrying instead could loop forever.
      error = n < 0 ? errno : EIO;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

void FlushFolderOf(const fs::path& file) {
#ifndef __EMSCRIPTEN__
  // The rename is an entry of the folder: flushing the folder makes it survive a power cut.
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  // Best effort: by now the rename has succeeded, so a folder that cannot be opened or flushed
  // does not turn the write into a failure.
  FileDescriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd >= 0) ::fsync(dir.fd);
#else
  (void)file;  // the browser's storage is saved whole after the write (Storage::NoteWritten)
#endif
}

LoadResult Damaged(std::string reason) {
  LoadResult result;
  result.kind = LoadResult::Kind::Damaged;
  result.reason = std::move(reason);
  return result;
}

LoadResult Unreadable(std::string reason) {
  LoadResult result;
  result.kind = LoadResult::Kind::Unreadable;
  result.reason = std::move(reason);
  return result;
}

}  // namespace

uint32_t Crc32(std::span<const uint8_t> bytes) {
  // Built once, on the first call; C++ makes this initialisation thread-safe, which matters as
  // stores may be read on worker threads.
  static const CrcTables t = MakeCrcTables();
  uint32_t crc = 0xFFFFFFFFu;
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    // The running CRC covers the first four bytes of the group. Shifts assemble them, so the
    // result does not depend on the machine's byte order. The first byte has seven more after it
    // and so uses t[7], the last has none and uses t[0].
    const uint32_t low = crc ^ (uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 | uint32_t(bytes[i + 2]) << 16 |
                                uint32_t(bytes[i + 3]) << 24);
    crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
          t[3][bytes[i + 4]] ^ t[2][bytes[i + 5]] ^ t[1][bytes[i + 6]] ^ t[0][bytes[i + 7]];
  }
  // The 0 to 7 bytes left over: 20 bytes take two steps of eight and four single ones. Empty input
  // skips both loops and gives 0.
  for (; i < bytes.size(); ++i) crc = t[0][(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::vector<uint8_t> EncodeStore(const StoreMap& map) { return FrameStore(Serialize::ToBinary(map)); }

// The order of these writes must match ReadHeader, and the fields before the payload must add up
// to kStoreHeaderBytes: 4 + 1 + 4 + 4 = 13.
std::vector<uint8_t> FrameStore(std::span<const uint8_t> payload) {
  BinaryWriter writer;
  writer.WriteBytes(kMagic);
  writer.WriteByte(kFormatVersion);
  writer.WriteLittleEndian(uint32_t(payload.size()));
  writer.WriteLittleEndian(Crc32(payload));
  writer.WriteBytes(payload);
  return writer.Take();
}

std::optional<StoreMap> DecodeStore(std::span<const uint8_t> bytes, std::string& error) {
  if (bytes.empty()) return StoreMap{};
  BinaryReader reader(bytes);
  uint32_t length = 0;
  uint32_t checksum = 0;
  if (!ReadHeader(reader, length, checksum, error)) return std::nullopt;
  // The length must match exactly, so both a truncated file and one with extra bytes are refused:
  // a 20-byte file has to announce 7.
  if (length != reader.Remaining()) {
    error = "the header announces " + std::to_string(length) + " bytes of data and " +
            std::to_string(reader.Remaining()) + " follow";
    return std::nullopt;
  }
  const std::span<const uint8_t> payload = bytes.subspan(kStoreHeaderBytes);
  if (Crc32(payload) != checksum) {
    error = "its checksum does not match its data";
    return std::nullopt;
  }
  std::string detail;
  // The checksum only proves the bytes are the ones framed; they may still not form a map, for
  // example when a key repeats.
  auto map = Serialize::FromBinary<StoreMap>(payload, &detail);
  if (!map) error = "its data cannot be read (" + detail + ")";
  return map;
}

LoadResult ReadStore(const fs::path& file) {
  FileDescriptor in{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
  if (in.fd < 0) {
    // No file is an ordinary outcome, not an error: a default LoadResult has the kind Missing.
    if (errno == ENOENT) return LoadResult{};
    return Unreadable(SystemError("cannot open", file, errno));
  }
  struct stat info {};
  if (::fstat(in.fd, &info) != 0) return Unreadable(SystemError("cannot inspect", file, errno));
  // A folder can be opened read-only too, so the kind is checked before its size is used.
  if (!S_ISREG(info.st_mode)) return Unreadable(file.string() + " is not a regular file");
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (uint64_t(info.st_size) > kMaxStoreBytes)
    return Damaged("it is " + std::to_string(info.st_size) + " bytes long, more than a store may be (" +
                   std::to_string(kMaxStoreBytes) + ")");
  std::vector<uint8_t> bytes(size_t(info.st_size));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(in.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Unreadable(SystemError("cannot read", file, errno));
    if (n == 0) break;  // the file shrank while it was read: what is there is judged below
    done += size_t(n);
  }
  // Drops the unread zero-filled tail, so that DecodeStore compares the length with the bytes
  // really read.
  bytes.resize(done);
  std::string error;
  auto map = DecodeStore(bytes, error);
  if (!map) return Damaged(error);
  LoadResult result;
  result.kind = LoadResult::Kind::Loaded;
  result.map = std::move(*map);
  return result;
}

// The suffix keeps the temporary file in the same folder, hence normally on the same file system,
// which rename needs to replace a file in one step.
fs::path TemporaryFileFor(const fs::path& file) { return fs::path(file.string() + ".tmp"); }

WriteOutcome WriteFileAtomically(const fs::path& file, std::span<const uint8_t> bytes) {
  const fs::path temporary = TemporaryFileFor(file);
  const WriteFaults faults = TestWriteFaults();
  // O_TRUNC clears whatever an interrupted earlier write left under this name.
  FileDescriptor out{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
  if (out.fd < 0) return {false, SystemError("cannot create", temporary, errno)};

  // Callers build the message before this runs, so the close and unlink cannot disturb the errno
  // it reports.
  auto fail = [&](std::string error) {
    ::close(out.Release());
    ::unlink(temporary.c_str());
    return WriteOutcome{false, std::move(error)};
  };
  int error = 0;
  if (faults.stopAfterBytes && *faults.stopAfterBytes < bytes.size()) {
    // What a process killed in the middle of the write leaves: a partial temporary file.
    WriteAll(out.fd, bytes.first(*faults.stopAfterBytes), error);
    return {false, "the write was cut off after " + std::to_string(*faults.stopAfterBytes) + " bytes"};
  }
  // In two halves with the storage's write delay between them (none unless a kill soak asks):
  // a killed process may leave a temporary file cut anywhere.
  const size_t half = bytes.size() / 2;
  if (!WriteAll(out.fd, bytes.first(half), error)) return fail(SystemError("cannot write", temporary, error));
  eng::Storage::WaitBeforeWrite();
  if (!WriteAll(out.fd, bytes.subspan(half), error)) return fail(SystemError("cannot write", temporary, error));
  // Must come before the rename: otherwise the new name could reach the disk ahead of the data,
  // and a power cut could leave an incomplete store.
  if (::fsync(out.fd) != 0) return fail(SystemError("cannot flush", temporary, errno));
  // Release empties the holder first, so its destructor does not close the descriptor again.
  if (::close(out.Release()) != 0) {
    ::unlink(temporary.c_str());
    return {false, SystemError("cannot close", temporary, errno)};
  }
  eng::Storage::WaitBeforeWrite();
  const int renamed = faults.failRename ? -1 : ::rename(temporary.c_str(), file.c_str());
  if (renamed != 0) {
    // Saved before the unlink, which may overwrite errno. A simulated failure sets no errno, so it
    // reports EIO.
    const int cause = faults.failRename ? EIO : errno;
    ::unlink(temporary.c_str());
    return {false, SystemError("cannot rename the temporary file over", file, cause)};
  }
  FlushFolderOf(file);
  return {};
}

// The contents are kept under the new name; if the rename fails, the file stays where it was.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  const fs::path target = eng::Paths::DamagedFileName(file);
  if (::rename(file.c_str(), target.c_str()) != 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  return target;
}

// One shared instance, returned by reference: faults set here apply to every later write until
// they are reset. WriteFileAtomically copies them at its start.
WriteFaults& TestWriteFaults() {
  static WriteFaults faults;
  return faults;
}

}  // namespace Vantor::detail
