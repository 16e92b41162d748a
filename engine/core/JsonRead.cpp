/*
 * Turns JSON text into a document and reads typed values out of it, reporting faults as text that
 * starts with the field path. ParseJson runs the parser over a DocumentBuilder, which stores
 * values as their events arrive and keeps a stack of open containers; on a fault that stack gives
 * the path and the text gives line and column. A JsonReader is a pointer to one value plus its
 * path, and Field and Item derive further readers that share its error list. The number reads
 * check the type first, then the limits of the target type, then the caller's bounds, and stop at
 * the first miss.
 */
#include "engine/core/JsonRead.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eng {
namespace {

using nlohmann::json;

// Builds the document from the parser's events while keeping track of where it is, so that a
// fault in the text can be named by the field it stands in.
class DocumentBuilder {
 public:
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  explicit DocumentBuilder(std::string_view text) : text_(text) {}

  // The parser goes on as long as a handler returns true; false ends the parse at once. Plain
  // values all go through Add, so they are counted or matched to their key in one place.
  bool null() { return Add(nullptr); }
  bool boolean(bool value) { return Add(value); }
  bool number_integer(number_integer_t value) { return Add(value); }
  bool number_unsigned(number_unsigned_t value) { return Add(value); }
  bool number_float(number_float_t value, const string_t& /*text*/) { return Add(value); }
  bool string(string_t& value) { return Add(std::move(value)); }
  // The parser's event interface asks for this handler, though JSON text has no binary values.
  bool binary(binary_t& value) { return Add(json::binary(std::move(value))); }

  bool start_object(std::size_t /*elements*/) { return Open(json::object(), false); }
  bool key(string_t& name) {
    frames_.back().key = name;
    frames_.back().keyPending = true;
    // Creates the member as null and keeps its address until the value arrives. A repeated key
    // finds the existing member, so the later value wins: {"a":1,"a":2} gives a = 2. Keys of a
    // nested object overwrite member_, which does no harm because Open has by then put the outer
    // address into containers_.
    member_ = &(*containers_.back())[name];
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t /*elements*/) { return Open(json::array(), true); }
  bool end_array() { return Close(); }

  bool parse_error(std::size_t position, const std::string& /*lastToken*/, const nlohmann::detail::exception& fault) {
    constexpr int kNumberOverflow = 406;  // the parser's id for a number beyond double
    const std::string where = Located(position);
    error_ = fault.id == kNumberOverflow ? Prefixed("number out of range (" + where + ")")
                                         : Prefixed("malformed JSON at " + where + ": " + Detail(fault));
    return false;
  }

  json& Root() { return root_; }
  const std::string& Error() const { return error_; }

 private:
  struct Frame {
    bool array = false;
    size_t count = 0;      // elements added so far (arrays)
    std::string key;       // the last key read (objects)
    bool keyPending = false;  // that key still waits for its value
  };

  // Puts a value where the parser stands: the root, the next array element or the pending member.
  // The returned address lies inside the document, which Open needs so that later events fill the
  // stored container and not a copy.
  json* Place(json value) {
    if (containers_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Frame& frame = frames_.back();
    if (frame.array) {
      // Counted as soon as the element is placed, so while a nested container is open its index is
      // count - 1, and afterwards count is the index of the next element.
      ++frame.count;
      containers_.back()->push_back(std::move(value));
      return &containers_.back()->back();
    }
    frame.keyPending = false;
    *member_ = std::move(value);
    return member_;
  }

  bool Add(json value) {
    Place(std::move(value));
    return true;
  }

  bool Open(json container, bool array) {
    // With 256 containers open the next one is refused. Returning false stops the parser without a
    // parse_error call, so the message has to be set here.
    if (frames_.size() >= kMaxJsonDepth) {
      error_ = Prefixed("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
      return false;
    }
    // Elements of a container are only added once it is closed again, so the pointer holds.
    containers_.push_back(Place(std::move(container)));
    // Pushed after Place, because Place needs the parent's frame on top to count the element or
    // clear the pending key.
    frames_.push_back(Frame{array, 0, {}, false});
    return true;
  }

  // The parent's frame already moved on when this container was placed, so dropping the top
  // entries is enough.
  bool Close() {
    containers_.pop_back();
    frames_.pop_back();
    return true;
  }

  // The path of the value the parser is on: each open container, then the pending member or
  // the next element.
  std::string CurrentPath() const {
    std::string path;
    for (size_t i = 0; i < frames_.size(); ++i) {
      const Frame& frame = frames_[i];
      // Outer frames stand on the container being read, the innermost one on what comes next. For
      // {"tubes":[[1e999 the frames give "tubes", then count 1 - 1 = 0, then count 0, so the path
      // is tubes[0][0]. An innermost object without a pending key adds nothing, and the fault is
      // named by the object itself.
      const bool last = i + 1 == frames_.size();
      if (frame.array)
        path = JsonItemPath(path, last ? frame.count : frame.count - 1);
      else if (!last || frame.keyPending)
        path = JsonFieldPath(path, frame.key);
    }
    return path;
  }

  std::string Prefixed(const std::string& message) const {
    const std::string path = CurrentPath();
    return path.empty() ? message : path + ": " + message;
  }

  std::string Located(size_t position) const {
    // Clamped so that a position past the end of the text cannot inflate the column.
    position = std::min(position, text_.size());
    const std::string_view before = text_.substr(0, position);
    const size_t line = 1 + size_t(std::count(before.begin(), before.end(), '\n'));
    const size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(position - lineStart);
  }

  // The parser's explanation without its own prefixes ("[json.exception...] parse error at ...: ").
  static std::string Detail(const nlohmann::detail::exception& fault) {
    std::string detail = fault.what();
    // First the bracketed id goes, then everything up to the first colon and space, since Located
    // already names the place. Text without these marks is kept as it is.
    if (const size_t end = detail.find("] "); end != std::string::npos) detail.erase(0, end + 2);
    if (detail.rfind("parse error", 0) == 0)
      if (const size_t colon = detail.find(": "); colon != std::string::npos) detail.erase(0, colon + 2);
    return detail;
  }

  // Only a view: the text must outlive the builder, because Located reads it when a fault is
  // reported.
  std::string_view text_;
  json root_;
  // Runs in step with frames_: both grow in Open and shrink in Close, with one entry for each open
  // container.
  std::vector<json*> containers_;
  std::vector<Frame> frames_;
  // Where the next value of an object goes; key() must set it before Place writes through it.
  json* member_ = nullptr;
  std::string error_;
};

std::string NumberText(double value) {
  char text[48];
  // A whole number prints as it is (4294967295, not 4.29497e+09); any other keeps six digits,
  // so a float bound such as 0.001f reads 0.001 rather than its double expansion.
  if (std::abs(value) < 1e15 && value == std::floor(value))
    std::snprintf(text, sizeof text, "%.0f", value);
  else
    std::snprintf(text, sizeof text, "%g", value);
  return text;
}

std::string ValueText(const json& value) {
  if (value.is_number_float()) return NumberText(value.get<double>());
  // The replace handler substitutes invalid UTF-8, where the default handler would throw.
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string IntRangeText(int min, int max) {
  // A bound at the int limit counts as no bound: min 0 with max INT_MAX reads "of 0 or more".
  if (max == INT_MAX) return "of " + std::to_string(min) + " or more";
  if (min == INT_MIN) return "of " + std::to_string(max) + " or less";
  return "from " + std::to_string(min) + " to " + std::to_string(max);
}

// lowest and highest are the limits of the target type, and a bound that reaches them is left out
// of the text.
std::string NumberRangeText(double min, double max, double lowest, double highest) {
  if (max >= highest) return "of " + NumberText(min) + " or more";
  if (min <= lowest) return "of " + NumberText(max) + " or less";
  return "from " + NumberText(min) + " to " + NumberText(max);
}

// A number read as a double, or why it cannot be one of [min, max] inside [lowest, highest].
std::optional<double> CheckedNumber(const JsonReader& in, double min, double max, double lowest, double highest) {
  const json* value = in.Value();
  if (!value || !value->is_number()) {
    in.FailExpected("a number");
    return std::nullopt;
  }
  const double number = value->get<double>();
  // The type's own limits come first, so 1e39 read as a float is "number out of range" whatever
  // bounds the caller gave.
  if (!std::isfinite(number) || number < lowest || number > highest) {
    in.Fail("number out of range");
    return std::nullopt;
  }
  if (number < min || number > max) {
    in.Fail("expected a number " + NumberRangeText(min, max, lowest, highest) + ", got " + ValueText(*value));
    return std::nullopt;
  }
  return number;
}

// An optional member: absent leaves `out`, a value that does not read leaves it too.
template <class T, class Get>
bool ReadMember(const JsonReader& object, std::string_view key, T& out, Get get) {
  const JsonReader field = object.Field(key);
  // A JSON null counts as present: it goes on to get and fails there, for example with "expected a
  // string, got null".
  if (!field.Present()) return true;
  auto value = get(field);
  if (value) out = std::move(*value);
  return value.has_value();
}

}  // namespace

JsonDocument ParseJson(std::string_view text) {
  DocumentBuilder builder(text);
  bool parsed = false;
  try {
    parsed = json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const std::exception& fault) {
    return {std::nullopt, std::string("malformed JSON: ") + fault.what()};
  }
  // The fallback keeps the error from being empty when there is no value.
  if (!parsed) return {std::nullopt, builder.Error().empty() ? "malformed JSON" : builder.Error()};
  return {std::move(builder.Root()), {}};
}

std::string JsonFieldPath(std::string_view path, std::string_view key) {
  return path.empty() ? std::string(key) : std::string(path) + "." + std::string(key);
}

std::string JsonItemPath(std::string_view path, size_t index) {
  return std::string(path) + "[" + std::to_string(index) + "]";
}

std::string JsonTypeName(const json& value) {
  if (value.is_number_integer()) return "integer";
  if (value.is_number_float()) return "number";
  return value.type_name();
}

// Starts a fresh error list; readers made by Field and Item get the same list through the private
// constructor.
JsonReader::JsonReader(const json& value, std::string path)
    : JsonReader(&value, std::move(path), std::make_shared<std::vector<std::string>>()) {}

JsonReader::JsonReader(const json* value, std::string path, std::shared_ptr<std::vector<std::string>> errors)
    : value_(value), path_(std::move(path)), errors_(std::move(errors)) {}

// Looking into an absent or wrongly typed value records nothing here. The new reader has no value
// but the full path, so lookups can be chained and the final read reports, say, "a.b: missing".
JsonReader JsonReader::Field(std::string_view key) const {
  const json* member = nullptr;
  if (value_ && value_->is_object())
    if (auto it = value_->find(key); it != value_->end()) member = &*it;
  return JsonReader(member, JsonFieldPath(path_, key), errors_);
}

JsonReader JsonReader::Item(size_t index) const {
  const json* element = value_ && value_->is_array() && index < value_->size() ? &(*value_)[index] : nullptr;
  return JsonReader(element, JsonItemPath(path_, index), errors_);
}

bool JsonReader::ExpectObject() const {
  if (value_ && value_->is_object()) return true;
  FailExpected("an object");
  return false;
}

std::optional<size_t> JsonReader::ExpectArray() const {
  if (value_ && value_->is_array()) return value_->size();
  FailExpected("an array");
  return std::nullopt;
}

std::optional<std::string> JsonReader::String() const {
  if (value_ && value_->is_string()) return value_->get<std::string>();
  FailExpected("a string");
  return std::nullopt;
}

std::optional<bool> JsonReader::Bool() const {
  if (value_ && value_->is_boolean()) return value_->get<bool>();
  FailExpected("a boolean");
  return std::nullopt;
}

std::optional<int> JsonReader::Int(int min, int max) const {
  // 1.5 and 3.0 fail as "expected an integer, got number". 1e20 is a double too, but it is whole
  // and beyond int, so it is reported as out of range.
  if (!value_ || !value_->is_number_integer()) {
    // A whole number written too large for the reader's integers arrives as a double.
    if (value_ && value_->is_number_float() && std::trunc(value_->get<double>()) == value_->get<double>() &&
        std::fabs(value_->get<double>()) > double(INT_MAX)) {
      Fail("number out of range");
      return std::nullopt;
    }
    FailExpected("an integer");
    return std::nullopt;
  }
  // Unsigned values are compared as unsigned: 18446744073709551615 taken as long long would become
  // -1 and pass the check.
  const bool tooLarge = value_->is_number_unsigned() ? value_->get<unsigned long long>() > (unsigned long long)INT_MAX
                                                     : value_->get<long long>() > INT_MAX;
  if (tooLarge || (!value_->is_number_unsigned() && value_->get<long long>() < INT_MIN)) {
    Fail("number out of range");
    return std::nullopt;
  }
  const int number = value_->get<int>();
  if (number < min || number > max) {
    Fail("expected an integer " + IntRangeText(min, max) + ", got " + std::to_string(number));
    return std::nullopt;
  }
  return number;
}

std::optional<double> JsonReader::Number(double min, double max) const {
  return CheckedNumber(*this, min, max, -DBL_MAX, DBL_MAX);
}

std::optional<float> JsonReader::Float(float min, float max) const {
  // Checked as a double before narrowing, because converting a value beyond float's range is
  // undefined.
  const auto number = CheckedNumber(*this, min, max, -FLT_MAX, FLT_MAX);
  return number ? std::optional<float>(float(*number)) : std::nullopt;
}

bool JsonReader::Read(std::string_view key, std::string& out) const {
  return ReadMember(*this, key, out, [](const JsonReader& field) { return field.String(); });
}

bool JsonReader::Read(std::string_view key, bool& out) const {
  return ReadMember(*this, key, out, [](const JsonReader& field) { return field.Bool(); });
}

bool JsonReader::Read(std::string_view key, int& out, int min, int max) const {
  return ReadMember(*this, key, out, [&](const JsonReader& field) { return field.Int(min, max); });
}

bool JsonReader::Read(std::string_view key, float& out, float min, float max) const {
  return ReadMember(*this, key, out, [&](const JsonReader& field) { return field.Float(min, max); });
}

// Can be const because the list is changed through the shared pointer, while the reader itself
// stays as it was.
void JsonReader::Fail(std::string_view message) const {
  errors_->push_back(path_.empty() ? std::string(message) : path_ + ": " + std::string(message));
}

void JsonReader::FailExpected(std::string_view what) const {
  if (!value_) Fail("missing");
  else Fail("expected " + std::string(what) + ", got " + JsonTypeName(*value_));
}

const std::string& JsonReader::Error() const {
  // Gives an empty list something to return by reference. A reference to the first error points
  // into the list, so use it before further errors are recorded.
  static const std::string none;
  return errors_->empty() ? none : errors_->front();
}

}  // namespace eng
