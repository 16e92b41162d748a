#pragma once
// The one checked way the game reads JSON content: level files, item catalogues and picture
// placements, tween records, particle effects, stored values. ParseJson turns text into a
// document or an error that says where the text broke; JsonReader reads typed values out of a
// document and answers every fault with an error naming the field path, in one style:
//   "tubes[0][0]: number out of range (line 1, column 32)"
//   "stages[2].url: expected a string, got integer"
//   "levels[1].tubes: missing"
// Nothing here throws.
#include <cfloat>
#include <climits>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

// A parsed document, or why the text is not one.
struct JsonDocument {
  std::optional<nlohmann::json> value;
  std::string error;  // empty when value is set

  explicit operator bool() const { return value.has_value(); }
};

// Strict JSON (no comments, nothing after the value). A number too large for a double is an
// error naming the field it stands in; so is nesting deeper than kMaxJsonDepth.
JsonDocument ParseJson(std::string_view text);
inline constexpr size_t kMaxJsonDepth = 256;

// "a" + "b" -> "a.b", "" + "b" -> "b"; "a" + 3 -> "a[3]".
std::string JsonFieldPath(std::string_view path, std::string_view key);
std::string JsonItemPath(std::string_view path, size_t index);
// "integer", "number", "string", "boolean", "array", "object" or "null".
std::string JsonTypeName(const nlohmann::json& value);

// Reads one value of a document. Every read that fails records "<path>: <why>" in an error
// list that the reader shares with every reader derived from it, and answers nullopt (or
// false), so a caller can stop at the first fault or read on and report them all.
// The reader keeps a reference: the document must outlive it.
class JsonReader {
 public:
  explicit JsonReader(const nlohmann::json& value, std::string path = {});

  // A member or an element; absent when there is none (or this value is not an object or
  // array). Absent values read as "missing".
  JsonReader Field(std::string_view key) const;
  JsonReader Item(size_t index) const;

  bool Present() const { return value_ != nullptr; }
  bool IsNull() const { return value_ && value_->is_null(); }
  const nlohmann::json* Value() const { return value_; }
  const std::string& Path() const { return path_; }

  // Required reads of this value.
  bool ExpectObject() const;
  std::optional<size_t> ExpectArray() const;  // the element count
  std::optional<std::string> String() const;
  std::optional<bool> Bool() const;
  // Whole numbers only (1.5 and 3.0 are not); a value outside int is "number out of range".
  std::optional<int> Int(int min = INT_MIN, int max = INT_MAX) const;
  std::optional<double> Number(double min = -DBL_MAX, double max = DBL_MAX) const;
  // A value beyond float is "number out of range".
  std::optional<float> Float(float min = -FLT_MAX, float max = FLT_MAX) const;

  // Optional members: an absent member leaves `out` as it is; a present one that does not
  // read leaves it too and records the error. False on an error.
  bool Read(std::string_view key, std::string& out) const;
  bool Read(std::string_view key, bool& out) const;
  bool Read(std::string_view key, int& out, int min = INT_MIN, int max = INT_MAX) const;
  bool Read(std::string_view key, float& out, float min = -FLT_MAX, float max = FLT_MAX) const;

  // Records "<path>: <message>" (just the message at the document's root).
  void Fail(std::string_view message) const;
  // "expected <what>, got <the value's type>" (or "missing" when absent).
  void FailExpected(std::string_view what) const;

  bool Ok() const { return errors_->empty(); }
  // The first error recorded, empty when none.
  const std::string& Error() const;
  const std::vector<std::string>& Errors() const { return *errors_; }

 private:
  JsonReader(const nlohmann::json* value, std::string path, std::shared_ptr<std::vector<std::string>> errors);

  const nlohmann::json* value_;
  std::string path_;
  std::shared_ptr<std::vector<std::string>> errors_;
};

}  // namespace eng
