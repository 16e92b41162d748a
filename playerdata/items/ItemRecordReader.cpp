#include "playerdata/items/ItemRecordReader.h"

#include <cctype>
#include <charconv>

#include "engine/core/Resources.h"

namespace nDataConfig::nItemConfig {

ItemRecordReader::ItemRecordReader(const nlohmann::json& record) : record_(record) {
  if (!record_.is_object()) Fail("the record is not a JSON object");
}

void ItemRecordReader::Fail(std::string reason) {
  if (error_.empty()) error_ = std::move(reason);
}

const nlohmann::json* ItemRecordReader::Find(const char* key) const {
  if (!record_.is_object()) return nullptr;
  auto it = record_.find(key);
  return it == record_.end() ? nullptr : &*it;
}

void ItemRecordReader::ReadBase(BaseItemConfig& item) {
  item.itemId = RequiredString("itemId");
  item.previewImg = Picture("previewImg");
  known_.insert("unlockType");
  if (!Find("unlockType")) Fail("field \"unlockType\" is missing");
  const nlohmann::json* unlock = Find("unlockType");
  if (unlock && unlock->is_number_integer()) {
    const auto value = unlock->get<long long>();
    if (value == 0 || value == 1 || value == 3)
      item.unlockType = eUnlockType(value);
    else
      Fail("field \"unlockType\" must be one of Reward (0), Coin (1), Free (3)");
  } else if (unlock) {
    item.unlockType = Choice("unlockType",
                             {{"Reward", eUnlockType::Reward}, {"Coin", eUnlockType::Coin}, {"Free", eUnlockType::Free}},
                             eUnlockType::Reward);
  }
  item.levelUnlock = NonNegativeInt("levelUnlock", 0);
  item.coinPrice = NonNegativeInt("coinPrice", 0);
}

std::string ItemRecordReader::RequiredString(const char* key) {
  known_.insert(key);
  const nlohmann::json* value = Find(key);
  if (!value) {
    Fail(std::string("field \"") + key + "\" is missing");
    return {};
  }
  if (!value->is_string() || value->get_ref<const std::string&>().empty()) {
    Fail(std::string("field \"") + key + "\" must be a non-empty string");
    return {};
  }
  return value->get<std::string>();
}

int ItemRecordReader::NonNegativeInt(const char* key, int fallback) {
  known_.insert(key);
  const nlohmann::json* value = Find(key);
  if (!value) return fallback;
  if (!value->is_number_integer() || value->get<long long>() < 0 || value->get<long long>() > 1'000'000'000) {
    Fail(std::string("field \"") + key + "\" must be a whole number of 0 or more");
    return fallback;
  }
  return int(value->get<long long>());
}

float ItemRecordReader::PositiveFloat(const char* key, float fallback) {
  known_.insert(key);
  const nlohmann::json* value = Find(key);
  if (!value) return fallback;
  if (!value->is_number() || !(value->get<double>() > 0) || value->get<double>() > 1000) {
    Fail(std::string("field \"") + key + "\" must be a positive number");
    return fallback;
  }
  return value->get<float>();
}

bool ItemRecordReader::Bool(const char* key, bool fallback) {
  known_.insert(key);
  const nlohmann::json* value = Find(key);
  if (!value) return fallback;
  if (!value->is_boolean()) {
    Fail(std::string("field \"") + key + "\" must be true or false");
    return fallback;
  }
  return value->get<bool>();
}

std::optional<std::string> ItemRecordReader::PathOf(const nlohmann::json& value, const std::string& what) {
  if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
    Fail(what + " must be a resource path");
    return std::nullopt;
  }
  const std::string& path = value.get_ref<const std::string&>();
  if (!eng::Resources::IsSafePath(path)) {
    Fail(what + " leaves the asset folder: " + path);
    return std::nullopt;
  }
  return path;
}

ItemPicture ItemRecordReader::Picture(const char* key, bool required) {
  known_.insert(key);
  const nlohmann::json* value = Find(key);
  if (!value || (!required && value->is_null())) {
    if (required) Fail(std::string("field \"") + key + "\" is missing");
    return {};
  }
  auto path = PathOf(*value, std::string("field \"") + key + "\"");
  return path ? ItemPicture(*path) : ItemPicture();
}

std::vector<ItemPicture> ItemRecordReader::PicturesById(const char* key) {
  known_.insert(key);
  const nlohmann::json* value = Find(key);
  if (!value || !value->is_array() || value->size() < 2) {
    Fail(std::string("field \"") + key + "\" must be an array of at least two entries (entry 0 is unused)");
    return {};
  }
  std::vector<ItemPicture> pictures;
  for (size_t id = 0; id < value->size(); ++id) {
    const nlohmann::json& entry = (*value)[id];
    if (id == 0 && (entry.is_null() || (entry.is_string() && entry.get_ref<const std::string&>().empty()))) {
      pictures.emplace_back();
      continue;
    }
    auto path = PathOf(entry, std::string("entry ") + std::to_string(id) + " of \"" + key + "\"");
    if (!path) return {};
    pictures.emplace_back(*path);
  }
  return pictures;
}

std::vector<eng::Color> ItemRecordReader::ColorsById(const char* key) {
  known_.insert(key);
  const nlohmann::json* value = Find(key);
  if (!value || !value->is_array() || value->size() < 2) {
    Fail(std::string("field \"") + key + "\" must be an array of at least two entries (entry 0 is unused)");
    return {};
  }
  std::vector<eng::Color> colors;
  for (size_t id = 0; id < value->size(); ++id) {
    const nlohmann::json& entry = (*value)[id];
    if (id == 0 && entry.is_null()) {
      colors.push_back(eng::Color::White());
      continue;
    }
    std::optional<eng::Color> color =
        entry.is_string() ? ParseColor(entry.get_ref<const std::string&>()) : std::nullopt;
    if (!color) {
      Fail("entry " + std::to_string(id) + " of \"" + key + "\" must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
      return {};
    }
    colors.push_back(*color);
  }
  return colors;
}

std::vector<std::string> ItemRecordReader::UnknownKeys() const {
  std::vector<std::string> unknown;
  if (!record_.is_object()) return unknown;
  for (auto it = record_.begin(); it != record_.end(); ++it)
    if (!known_.contains(it.key())) unknown.push_back(it.key());
  return unknown;
}

std::optional<eng::Color> ItemRecordReader::ParseColor(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  for (char c : text.substr(1))
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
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
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace nDataConfig::nItemConfig
