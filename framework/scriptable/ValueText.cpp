/*
 * Converts values to text and reads them from asset fields, with one overload per type so that the
 * variable templates can call ValueText and ReadValue for whichever T they hold.
 */
#include "framework/scriptable/ValueText.h"

#include <cstdio>
#include <cstdlib>

namespace Vantor::Scriptable {

std::string ValueText(int value) { return std::to_string(value); }

std::string ValueText(float value) {
  char text[32];
  // Nine significant digits identify any finite float, so the loop ends on a text that reads back
  // equal: 0.1f stops at 6, 16777216 needs 8. NaN never compares equal and runs through to 9.
  for (int precision = 6; precision <= 9; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, double(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return text;
}

std::string ValueText(bool value) { return value ? "True" : "False"; }

std::string ValueText(const std::string& value) { return value; }

std::string ValueText(const Vector2Int& value) {
  return "(" + std::to_string(value.x) + ", " + std::to_string(value.y) + ")";
}

void ReadValue(const eng::JsonReader& field, int& out) {
  if (auto value = field.Int()) out = *value;
}

void ReadValue(const eng::JsonReader& field, float& out) {
  if (auto value = field.Float()) out = *value;
}

void ReadValue(const eng::JsonReader& field, bool& out) {
  if (auto value = field.Bool()) out = *value;
}

void ReadValue(const eng::JsonReader& field, std::string& out) {
  if (auto value = field.String()) out = *value;
}

void ReadValue(const eng::JsonReader& field, Vector2Int& out) {
  if (!field.ExpectObject()) return;
  const auto x = field.Field("x").Int();
  const auto y = field.Field("y").Int();
  // Both halves must be read, so a pair is never half replaced.
  if (x && y) out = {*x, *y};
}

}  // namespace Vantor::Scriptable
