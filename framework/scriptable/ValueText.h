#pragma once
// How the scriptable values read in log lines, texts and asset files.
#include <string>

#include "engine/core/JsonRead.h"

namespace Vantor::Scriptable {

// A pair of whole numbers (a grid cell, a size).
struct Vector2Int {
  int x = 0;
  int y = 0;
  friend bool operator==(const Vector2Int&, const Vector2Int&) = default;
};

std::string ValueText(int value);
std::string ValueText(float value);  // the shortest text that reads back as the same float
std::string ValueText(bool value);   // "True" / "False"
std::string ValueText(const std::string& value);
std::string ValueText(const Vector2Int& value);  // "(x, y)"

// One value of an asset file; a fault is recorded in the reader and `out` is left as it was.
void ReadValue(const eng::JsonReader& field, int& out);
void ReadValue(const eng::JsonReader& field, float& out);
void ReadValue(const eng::JsonReader& field, bool& out);
void ReadValue(const eng::JsonReader& field, std::string& out);
void ReadValue(const eng::JsonReader& field, Vector2Int& out);  // {"x": 1, "y": 2}

}  // namespace Vantor::Scriptable
