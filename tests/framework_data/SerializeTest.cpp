/*
 * Encodes values to bytes and decodes them again, checking that a value survives the round trip,
 * that the byte layout stays fixed, and that damaged bytes are refused with a reason. A small
 * record with its own adapter stands for the types a game adds, and it is also tried inside lists
 * and maps. A failed decode gives an empty result and fills the error string, so the refusal tests
 * look at both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/data/Serialize.h"

namespace {

using namespace Vantor;
using Bytes = std::vector<uint8_t>;

enum class Colour : uint8_t { Red = 1, Blue = 7 };

struct Record {
  std::string name;
  int32_t level = 0;
  bool operator==(const Record&) const = default;
};

}  // namespace

// A type of the game joins the serializer through its adapter.
template <>
struct Vantor::BinaryAdapter<Record> {
  static void Write(BinaryWriter& writer, const Record& record) {
    BinaryAdapter<std::string>::Write(writer, record.name);
    BinaryAdapter<int32_t>::Write(writer, record.level);
  }
  // Fields come back in the order Write put them, because the bytes hold only values and no field
  // names. The && stops at the first failure, so level is not read after a broken name.
  static bool Read(BinaryReader& reader, Record& record) {
    return BinaryAdapter<std::string>::Read(reader, record.name) && BinaryAdapter<int32_t>::Read(reader, record.level);
  }
};

namespace {

// A failed decode is reported with its error text, then a default T is returned so the caller's
// comparison still runs. T therefore needs a default constructor.
template <class T>
T RoundTrip(const T& value) {
  const Bytes bytes = Serialize::ToBinary(value);
  std::string error;
  auto back = Serialize::FromBinary<T>(bytes, &error);
  EXPECT_TRUE(back.has_value()) << error;
  return back.value_or(T{});
}

TEST(Serialize, EveryValueKindRoundTrips) {
  EXPECT_EQ(RoundTrip(true), true);
  EXPECT_EQ(RoundTrip(int8_t(-5)), -5);
  EXPECT_EQ(RoundTrip(uint16_t(65535)), 65535);
  EXPECT_EQ(RoundTrip(INT32_MIN), INT32_MIN);
  EXPECT_EQ(RoundTrip(INT64_MAX), INT64_MAX);
  EXPECT_EQ(RoundTrip(UINT64_MAX), UINT64_MAX);
  EXPECT_EQ(RoundTrip(-0.1f), -0.1f);
  EXPECT_EQ(RoundTrip(std::numeric_limits<double>::denorm_min()), std::numeric_limits<double>::denorm_min());
  // NaN is unequal even to itself, so EXPECT_EQ could not pass here.
  EXPECT_TRUE(std::isnan(RoundTrip(std::numeric_limits<double>::quiet_NaN())));
  EXPECT_EQ(RoundTrip(Colour::Blue), Colour::Blue);
  // The explicit length 3 keeps the embedded zero; without it the literal would end at "a".
  EXPECT_EQ(RoundTrip(std::string("a\0b", 3)), std::string("a\0b", 3));
  EXPECT_EQ(RoundTrip(std::string()), "");
  EXPECT_EQ(RoundTrip(Bytes{0, 255, 7}), (Bytes{0, 255, 7}));
  EXPECT_EQ(RoundTrip(std::vector<std::string>{"x", "", "yz"}), (std::vector<std::string>{"x", "", "yz"}));
  const std::map<std::string, std::vector<int>> nested = {{"a", {1, 2}}, {"b", {}}};
  EXPECT_EQ(RoundTrip(nested), nested);
  const std::unordered_map<int, bool> flags = {{3, true}, {-4, false}};
  EXPECT_EQ(RoundTrip(flags), flags);
  EXPECT_EQ(RoundTrip(std::optional<int>()), std::nullopt);
  EXPECT_EQ(RoundTrip(std::optional<int>(0)), 0);
  EXPECT_EQ(RoundTrip(std::pair<std::string, double>("k", 2.5)), (std::pair<std::string, double>("k", 2.5)));
  EXPECT_EQ(RoundTrip(Record{"tube", 42}), (Record{"tube", 42}));
  // 5'000'000 is half a second in units of 100 ns, hence the ".5" below, and 420 is the offset in
  // minutes, hence "+07:00".
  const auto moment = eng::DateTime::MakeLocal(2024, 3, 5, 14, 7, 9, 5'000'000, 420).value();
  const eng::DateTime back = RoundTrip(moment);
  EXPECT_EQ(back, moment);
  EXPECT_EQ(back.ToIsoString(), "2024-03-05T14:07:09.5+07:00") << "kind and offset are kept";
}

TEST(Serialize, NumbersAreLittleEndianAndStringsCountPrefixed) {
  EXPECT_EQ(Serialize::ToBinary(int32_t(0x01020304)), (Bytes{4, 3, 2, 1}));
  EXPECT_EQ(Serialize::ToBinary(std::string("hi")), (Bytes{2, 'h', 'i'}));
  // Read from the left: one map entry, a key of length 1, 'k', a list of one byte, 9.
  EXPECT_EQ(Serialize::ToBinary(std::map<std::string, Bytes>{{"k", {9}}}), (Bytes{1, 1, 'k', 1, 9}));
}

// Every cut of a value's bytes is refused with a reason, never read past.
TEST(Serialize, EveryTruncationFails) {
  const std::map<std::string, std::vector<Record>> value = {{"alpha", {{"one", 1}, {"two", 2}}}, {"b", {}}};
  const Bytes bytes = Serialize::ToBinary(value);
  // Size 0 tests empty input, and the strict < leaves out the complete bytes, which would decode.
  for (size_t size = 0; size < bytes.size(); ++size) {
    const Bytes cut(bytes.begin(), bytes.begin() + size);
    std::string error;
    EXPECT_FALSE((Serialize::FromBinary<std::map<std::string, std::vector<Record>>>(cut, &error))) << size;
    EXPECT_FALSE(error.empty()) << size;
  }
}

TEST(Serialize, MalformedBytesAreRefusedWithTheirReason) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* reason;
  };
  // A count of 2^32 - 1 (7-bit encoded) with almost nothing after it.
  const Bytes hugeCount = {0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 'a'};
  // Each reason follows from the bytes: after the huge count only 'a' is left, so 1 byte; {1, 'a',
  // 0} is a complete "a" with one byte over; six 0x80 bytes each announce another byte, while a
  // 32-bit count takes at most five.
  const std::vector<Case> cases = {
      {"huge string length", hugeCount, "string length 4294967295 is more than the 1 bytes left"},
      {"trailing bytes", {1, 'a', 0}, "1 bytes follow the value"},
      {"overlong count", Bytes(6, 0x80), "7 bit encoded int is invalid."},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Serialize::FromBinary<std::string>(c.bytes, &error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
  std::string error;
  EXPECT_FALSE(Serialize::FromBinary<std::vector<std::vector<int>>>(hugeCount, &error));
  EXPECT_NE(error.find("list count 4294967295"), std::string::npos) << error;
  EXPECT_FALSE(Serialize::FromBinary<bool>(Bytes{2}, &error));
  EXPECT_NE(error.find("a bool is 2"), std::string::npos) << error;
  // Two entries, both with key "k": the first true, the second false. Entries are numbered from 0,
  // so the repeat is reported as entry 1.
  EXPECT_FALSE((Serialize::FromBinary<std::map<std::string, bool>>(Bytes{2, 1, 'k', 1, 1, 'k', 0}, &error)));
  EXPECT_NE(error.find("map entry 1 repeats a key"), std::string::npos) << error;
  // A date-time is read as a count-prefixed string and then parsed, so these bytes pass as the
  // string "now" and fail only in the parsing.
  EXPECT_FALSE(Serialize::FromBinary<eng::DateTime>(Bytes{3, 'n', 'o', 'w'}, &error));
  EXPECT_NE(error.find("'now' is not a date-time"), std::string::npos) << error;
}

}  // namespace
