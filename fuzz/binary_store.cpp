// The binary store file. Bytes that decode write back to a file that decodes to the same map,
// and every value in it that reads as one of the stored types writes back to the same value.
// The same bytes are also read as the map behind a correct header, so the fuzzer reaches the
// map's reader past the checksum; there a cut, a changed byte or a byte added anywhere in the
// file is taken for damage. Last, the bytes are the store file of a data folder: a file that
// decodes is loaded and saved as the same map; any other is moved aside byte for byte, with an
// error naming it, and the store starts empty.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "framework/data/Data.h"
#include "framework/data/Serialize.h"
#include "framework/data/StoreFile.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Vantor::detail::StoreMap;

Bytes ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::optional<StoreMap> Decode(std::span<const uint8_t> bytes) {
  std::string error;
  auto map = Vantor::detail::DecodeStore(bytes, error);
  FUZZ_CHECK(map.has_value() == error.empty());
  return map;
}

// A value read back from its own bytes is the same value. Floating-point values are compared
// by their bits (a NaN is kept as it was), date-times by reading, kind and offset.
template <class T>
bool Same(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    return Vantor::Serialize::ToBinary(a) == Vantor::Serialize::ToBinary(b);
  } else if constexpr (std::is_same_v<T, eng::DateTime>) {
    return a == b && a.Kind() == b.Kind() && a.UtcOffsetMinutes() == b.UtcOffsetMinutes();
  } else {
    return a == b;
  }
}

template <class T>
void CheckValueAs(std::span<const uint8_t> bytes) {
  std::string error;
  const std::optional<T> value = Vantor::Serialize::FromBinary<T>(bytes, &error);
  FUZZ_CHECK(value.has_value() == error.empty());
  if (!value) return;
  const Bytes written = Vantor::Serialize::ToBinary(*value);
  const std::optional<T> again = Vantor::Serialize::FromBinary<T>(written);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(Same(*again, *value));
  FUZZ_CHECK(Vantor::Serialize::ToBinary(*again) == written);
}

void CheckValues(const StoreMap& map) {
  for (const auto& [key, bytes] : map) {
    CheckValueAs<bool>(bytes);
    CheckValueAs<int32_t>(bytes);
    CheckValueAs<int64_t>(bytes);
    CheckValueAs<float>(bytes);
    CheckValueAs<double>(bytes);
    CheckValueAs<std::string>(bytes);
    CheckValueAs<Bytes>(bytes);
    CheckValueAs<std::vector<int32_t>>(bytes);
    CheckValueAs<std::vector<std::string>>(bytes);
    CheckValueAs<std::map<std::string, int32_t>>(bytes);
    CheckValueAs<std::optional<std::string>>(bytes);
    CheckValueAs<std::pair<int32_t, std::string>>(bytes);
    CheckValueAs<eng::DateTime>(bytes);
  }
}

// A map that decodes is written as the same map, and writing is stable (a count may be read
// from a longer form than the shortest one, so the first bytes need not come back as they were).
void CheckRoundTrip(const StoreMap& map) {
  const Bytes written = Vantor::detail::EncodeStore(map);
  const std::optional<StoreMap> again = Decode(written);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(*again == map);
  FUZZ_CHECK(Vantor::detail::EncodeStore(*again) == written);
}

// Damage the input itself chooses, at a place it chooses: every kind must be refused.
void CheckDamageIsRefused(const Bytes& file, std::span<const uint8_t> input) {
  size_t seed = 0;
  for (uint8_t byte : input) seed = seed * 131 + byte;
  const size_t at = seed % file.size();
  Bytes changed = file;
  changed[at] ^= uint8_t(seed >> 8 | 1);
  FUZZ_CHECK(!Decode(changed));
  FUZZ_CHECK(!Decode(std::span<const uint8_t>(file).first(at == 0 ? 1 : at)));
  Bytes longer = file;
  longer.insert(longer.begin() + std::ptrdiff_t(at), uint8_t(seed >> 16));
  FUZZ_CHECK(!Decode(longer));
}

// The map read behind a header that fits it is what the serializer reads from the map's bytes.
void CheckFramed(std::span<const uint8_t> input) {
  const Bytes file = Vantor::detail::FrameStore(input);
  const std::optional<StoreMap> map = Decode(file);
  FUZZ_CHECK(map == Vantor::Serialize::FromBinary<StoreMap>(input));
  CheckDamageIsRefused(file, input);
  if (!map) return;
  CheckRoundTrip(*map);
  CheckValues(*map);
}

std::vector<fs::path> MovedAside(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(".damaged-") != std::string::npos) found.push_back(entry.path());
  return found;
}

void Empty(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
}

// The bytes as the store file of a fresh start.
void CheckStart(std::span<const uint8_t> input, const std::optional<StoreMap>& decoded) {
  static const fs::path folder = fuzz::ScratchDir("binary-store");
  eng::Paths::SetDataDir(folder);
  Empty(folder);
  const fs::path file = folder / Vantor::Data::FileName(0);
  fuzz::WriteFile(file, fuzz::Text(input.data(), input.size()));

  Vantor::Data::Reset();
  eng::LogCapture log;
  Vantor::Data::LoadAll();
  if (decoded) {
    FUZZ_CHECK(MovedAside(folder).empty());
    FUZZ_CHECK(log.CountLevel(eng::LogLevel::Error) == 0);
    std::vector<std::string> keys;
    for (const auto& entry : *decoded) keys.push_back(entry.first);
    FUZZ_CHECK(Vantor::Data::Keys() == keys);
    FUZZ_CHECK(Vantor::Data::SaveAll());
    FUZZ_CHECK(Decode(ReadFile(file)) == decoded);
  } else {
    const std::vector<fs::path> aside = MovedAside(folder);
    FUZZ_CHECK(aside.size() == 1);
    FUZZ_CHECK(ReadFile(aside.front()) == Bytes(input.begin(), input.end()));
    FUZZ_CHECK(log.ContainsFragment("The store file " + file.string() + " is damaged ("));
    FUZZ_CHECK(Vantor::Data::Keys().empty());
    FUZZ_CHECK(!Vantor::Data::Restore(input));
    FUZZ_CHECK(Vantor::Data::Keys().empty());
  }
  Vantor::Data::Reset();
}

}  // namespace

FUZZ_QUIET_LOG()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> input(data, size);
  const std::optional<StoreMap> decoded = Decode(input);
  if (decoded) {
    CheckRoundTrip(*decoded);
    CheckValues(*decoded);
  }
  CheckFramed(input);
  CheckStart(input, decoded);
  return 0;
}
