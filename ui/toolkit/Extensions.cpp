/*
 * Helpers that read colours from text, measure what an orthographic camera shows, and wrap child
 * lookup, number padding and fill tweens. Colour text takes one of two routes, the name table or
 * the digit parser. Both answer with an empty optional on failure, so GetColorFromHex can go on to
 * the next route or end in a clear colour. The functions keep nothing between calls, so they can
 * be called in any order.
 */
#include "ui/toolkit/Extensions.h"

#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/present/Camera.h"
#include "engine/present/SpriteRenderer.h"
#include "engine/present/ui/UIImage.h"

namespace lib::tarn {
namespace {

// Names must be in lower case, because NamedColor lowers its input and not the table. The array
// size has to grow with the list: an entry beyond it does not compile.
constexpr std::array<std::pair<std::string_view, eng::Color>, 23> kNamedColors{{
    {"red", eng::Color::FromBytes(255, 0, 0)},
    {"cyan", eng::Color::FromBytes(0, 255, 255)},
    {"blue", eng::Color::FromBytes(0, 0, 255)},
    {"darkblue", eng::Color::FromBytes(0, 0, 160)},
    {"lightblue", eng::Color::FromBytes(173, 216, 230)},
    {"purple", eng::Color::FromBytes(128, 0, 128)},
    {"yellow", eng::Color::FromBytes(255, 255, 0)},
    {"lime", eng::Color::FromBytes(0, 255, 0)},
    {"fuchsia", eng::Color::FromBytes(255, 0, 255)},
    {"white", eng::Color::FromBytes(255, 255, 255)},
    {"silver", eng::Color::FromBytes(192, 192, 192)},
    {"grey", eng::Color::FromBytes(128, 128, 128)},
    {"gray", eng::Color::FromBytes(128, 128, 128)},
    {"black", eng::Color::FromBytes(0, 0, 0)},
    {"orange", eng::Color::FromBytes(255, 165, 0)},
    {"brown", eng::Color::FromBytes(165, 42, 42)},
    {"maroon", eng::Color::FromBytes(128, 0, 0)},
    {"green", eng::Color::FromBytes(0, 128, 0)},
    {"olive", eng::Color::FromBytes(128, 128, 0)},
    {"navy", eng::Color::FromBytes(0, 0, 128)},
    {"teal", eng::Color::FromBytes(0, 128, 128)},
    {"aqua", eng::Color::FromBytes(0, 255, 255)},
    {"magenta", eng::Color::FromBytes(255, 0, 255)},
}};

std::optional<eng::Color> NamedColor(std::string_view text) {
  std::string lower(text);
  // The cast matters for non-ASCII text: a plain char can be negative there, and std::tolower is
  // undefined for such values.
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [name, color] : kNamedColors)
    if (name == lower) return color;
  return std::nullopt;
}

// The value of one hex digit in either case ('b' -> 1 + 10 = 11). -1 marks any other character,
// which is why HexColor tests for a negative result.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "RGB", "RGBA", "RRGGBB" or "RRGGBBAA"; a short form repeats each digit (F -> FF).
std::optional<eng::Color> HexColor(std::string_view digits) {
  const size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  const bool shortForm = n <= 4;
  const size_t channels = shortForm ? n : n / 2;
  // Alpha starts at 255, so the forms without an alpha channel come out opaque; the loop
  // overwrites just the channels that the text has.
  std::array<int, 4> bytes{0, 0, 0, 255};
  for (size_t i = 0; i < channels; ++i) {
    if (shortForm) {
      const int d = HexDigit(digits[i]);
      if (d < 0) return std::nullopt;
      // 17 is 16 + 1, so the product repeats the digit: 8 -> 136 (0x88), F -> 255.
      bytes[i] = d * 17;
    } else {
      const int hi = HexDigit(digits[2 * i]), lo = HexDigit(digits[2 * i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      bytes[i] = hi * 16 + lo;
    }
  }
  return eng::Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

}  // namespace

float VisibleWidth(const eng::Camera& camera) { return 2 * camera.OrthographicSize() * camera.Aspect(); }
float VisibleHeight(const eng::Camera& camera) { return 2 * camera.OrthographicSize(); }

// The origin is not clamped. With an orthographic size of 5 and an aspect of 2 the width is 20, so
// 0.5 gives 5 and 1 gives the edge, 10.
float GetWidthPositionConvertedFromRange(const eng::Camera& camera, float origin) {
  return VisibleWidth(camera) * origin * 0.5f;
}

bool IsObjectVisible(const eng::Camera& camera, const eng::Bounds& bounds) {
  return camera.ViewBounds().Intersects(bounds);
}

bool IsObjectVisible(const eng::Camera& camera, const eng::SpriteRenderer& renderer) {
  return IsObjectVisible(camera, renderer.WorldBounds());
}

eng::Color GetColorFromHex(std::string_view text) {
  if (!text.empty() && text.front() == '#') {
    // A leading '#' rules out the name table: "#red" fails as digits and ends in the clear colour
    // below.
    if (auto color = HexColor(text.substr(1))) return *color;
  } else if (auto named = NamedColor(text)) {
    return *named;
  } else if (auto color = HexColor(text)) {
    return *color;
  }
  return eng::Color::Clear();
}

eng::Object* GetChildWithName(const eng::Object& object, std::string_view nameOrPath) {
  if (nameOrPath.empty()) return nullptr;
  return object.FindChild(nameOrPath);
}

std::string To000Number(int n) {
  const long long value = n;  // -INT_MIN does not fit an int
  std::string digits = std::to_string(value < 0 ? -value : value);
  // The sizes are unsigned, so the test also keeps 3 - size from wrapping round for longer
  // numbers.
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}

eng::Tween DOFillAmount(eng::UIImage& image, float end, float duration) {
  // NaN fails every ordered comparison and could slip through a clamp, so it is turned into 0
  // first.
  const float clamped = std::isnan(end) ? 0.0f : eng::Clamp01(end);
  return eng::DOFillAmount(image, clamped, duration);
}

}  // namespace lib::tarn
