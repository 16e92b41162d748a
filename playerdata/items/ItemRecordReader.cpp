/*
 * Reads one catalogue record field by field. A bad field is noted in the JSON reader and the
 * method returns a fallback or an empty value, so reading simply carries on and the caller checks
 * Ok once at the end; until then the values cannot be relied on. Lookups go through Field, which
 * also notes the key as known, so UnknownKeys gives a true answer only after the base fields and
 * the kind's own fields have been read.
 */
#include "playerdata/items/ItemRecordReader.h"

#include <cctype>
#include <charconv>

#include "engine/core/Resources.h"

namespace nDataConfig::nItemConfig {

ItemRecordReader::ItemRecordReader(const nlohmann::json& record, std::string path)
    : record_(record), in_(record, std::move(path)) {
  // A record that is not an object is marked malformed here, before the first field is asked for.
  in_.ExpectObject();
}

void ItemRecordReader::Fail(std::string reason) { in_.Fail(reason); }

eng::JsonReader ItemRecordReader::Field(const char* key) {
  // The key is noted whether or not the record has it; a lookup that went round this method would
  // have its field reported as unknown.
  known_.insert(key);
  return in_.Field(key);
}

void ItemRecordReader::ReadBase(BaseItemConfig& item) {
  item.itemId = RequiredString("itemId");
  item.previewImg = Picture("previewImg");
  const eng::JsonReader unlock = Field("unlockType");
  // A whole number is taken as the enumerator's value, so 3 gives Free. The values are checked
  // before the cast, which would accept any number, including the 2 that lies in the gap between
  // Coin and Free.
  if (unlock.Present() && unlock.Value()->is_number_integer()) {
    const auto value = unlock.Value()->get<long long>();
    if (value == 0 || value == 1 || value == 3)
      item.unlockType = eUnlockType(value);
    else
      unlock.Fail("expected one of Reward (0), Coin (1), Free (3)");
  } else if (unlock.Present()) {
    // Values that are neither whole numbers nor strings, such as 1.5, also end up here, and Choice
    // fails them with the list of names.
    item.unlockType = Choice("unlockType",
                             {{"Reward", eUnlockType::Reward}, {"Coin", eUnlockType::Coin}, {"Free", eUnlockType::Free}},
                             eUnlockType::Reward);
  } else {
    unlock.FailExpected("one of Reward, Coin, Free");
  }
  item.levelUnlock = NonNegativeInt("levelUnlock", 0);
  item.coinPrice = NonNegativeInt("coinPrice", 0);
}

std::string ItemRecordReader::RequiredString(const char* key) {
  const eng::JsonReader field = Field(key);
  std::optional<std::string> value = field.String();
  if (value && value->empty()) {
    field.Fail("must not be empty");
    return {};
  }
  return value.value_or(std::string());
}

int ItemRecordReader::NonNegativeInt(const char* key, int fallback) {
  const eng::JsonReader field = Field(key);
  if (!field.Present()) return fallback;
  // The ceiling of one billion stays below 2,147,483,647, the largest 32-bit int.
  return field.Int(0, 1'000'000'000).value_or(fallback);
}

float ItemRecordReader::PositiveFloat(const char* key, float fallback) {
  const eng::JsonReader field = Field(key);
  if (!field.Present()) return fallback;
  const std::optional<float> value = field.Float(0, 1000);
  // Zero sits on the lower bound of the range asked for above, so it has to be refused separately.
  if (value && *value <= 0) {
    field.Fail("expected a number above 0");
    return fallback;
  }
  return value.value_or(fallback);
}

bool ItemRecordReader::Bool(const char* key, bool fallback) {
  const eng::JsonReader field = Field(key);
  if (!field.Present()) return fallback;
  return field.Bool().value_or(fallback);
}

std::optional<std::string> ItemRecordReader::PathOf(const eng::JsonReader& value) {
  // The order matters: the value must exist before its type is asked, and must be a string before
  // get_ref, which throws on any other type.
  if (!value.Value() || !value.Value()->is_string() || value.Value()->get_ref<const std::string&>().empty()) {
    value.FailExpected("a resource path");
    return std::nullopt;
  }
  const std::string& path = value.Value()->get_ref<const std::string&>();
  // A path out of the asset folder makes the record malformed here, at load time, instead of
  // reaching the picture loader later.
  if (!eng::Resources::IsSafePath(path)) {
    value.Fail("leaves the asset folder: " + path);
    return std::nullopt;
  }
  return path;
}

ItemPicture ItemRecordReader::Picture(const char* key, bool required) {
  const eng::JsonReader field = Field(key);
  // Only an absent or null field counts as no picture; an empty string goes on to PathOf and
  // fails, even for an optional picture.
  if (!required && (!field.Present() || field.IsNull())) return {};
  auto path = PathOf(field);
  return path ? ItemPicture(*path) : ItemPicture();
}

namespace {
// An id table: an array of at least two entries, entry 0 unused.
std::optional<size_t> IdTableSize(const eng::JsonReader& table) {
  const std::optional<size_t> size = table.ExpectArray();
  if (size && *size < 2) {
    table.Fail("expected at least two entries (entry 0 is unused), got " + std::to_string(*size));
    return std::nullopt;
  }
  return size;
}
}  // namespace

std::vector<ItemPicture> ItemRecordReader::PicturesById(const char* key) {
  const eng::JsonReader table = Field(key);
  const std::optional<size_t> size = IdTableSize(table);
  if (!size) return {};
  std::vector<ItemPicture> pictures;
  for (size_t id = 0; id < *size; ++id) {
    const eng::JsonReader entry = table.Item(id);
    // Entry 0 still takes a slot, so that index and colour id agree: [null, "a", "b"] gives three
    // pictures with "b" at 2. A real path in entry 0 is accepted too.
    if (id == 0 && (entry.IsNull() || (entry.Value()->is_string() && entry.Value()->get_ref<const std::string&>().empty()))) {
      pictures.emplace_back();
      continue;
    }
    auto path = PathOf(entry);
    // One bad entry gives up the whole table, since leaving it out would shift the ids after it.
    if (!path) return {};
    pictures.emplace_back(*path);
  }
  return pictures;
}

std::vector<eng::Color> ItemRecordReader::ColorsById(const char* key) {
  const eng::JsonReader table = Field(key);
  const std::optional<size_t> size = IdTableSize(table);
  if (!size) return {};
  std::vector<eng::Color> colors;
  for (size_t id = 0; id < *size; ++id) {
    const eng::JsonReader entry = table.Item(id);
    // Unlike in the picture table, an empty string is no substitute for null here; ParseColor
    // rejects it by its length.
    if (id == 0 && entry.IsNull()) {
      colors.push_back(eng::Color::White());
      continue;
    }
    constexpr const char* kColour = "a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
    if (!entry.Value()->is_string()) {
      entry.FailExpected(kColour);
      return {};
    }
    const std::string& text = entry.Value()->get_ref<const std::string&>();
    const std::optional<eng::Color> color = ParseColor(text);
    if (!color) {
      entry.Fail(std::string("expected ") + kColour + ", got \"" + text + "\"");
      return {};
    }
    colors.push_back(*color);
  }
  return colors;
}

std::vector<std::string> ItemRecordReader::UnknownKeys() const {
  std::vector<std::string> unknown;
  // Only object iterators have keys; key() throws for an array or a plain value.
  if (!record_.is_object()) return unknown;
  for (auto it = record_.begin(); it != record_.end(); ++it)
    if (!known_.contains(it.key())) unknown.push_back(it.key());
  return unknown;
}

std::optional<eng::Color> ItemRecordReader::ParseColor(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  // from_chars accepts a leading minus sign, so without this check "#-10000" would pass as a
  // colour.
  for (char c : text.substr(1))
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
  // Alpha starts at 255, which makes the short form opaque. Each pass reads two digits: "#FF8000"
  // gives 255, 128 and 0, then stops at i = 3 because 3 * 2 + 1 is not below 7. Nine characters
  // allow a fourth pass that replaces the alpha.
  int bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const char* first = text.data() + 1 + i * 2;
    auto [end, error] = std::from_chars(first, first + 2, bytes[i], 16);
    if (error != std::errc() || end != first + 2) return std::nullopt;
  }
  return eng::Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

bool ItemRecordReader::EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts are needed because a plain char may be negative, and tolower is undefined for
  // negative values other than EOF.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace nDataConfig::nItemConfig
