#pragma once
// A value with an on/off switch, as authored settings use it ("override the colour: on, red").
// Unlike std::optional the value is always there, switched off or not: a switched-off Optional
// still carries (and hands out) its value, and equality compares the values only, never the
// switches: {off, 3} == {on, 3}.
#include <type_traits>
#include <utility>

namespace Vantor {

template <class T>
struct Optional {
  bool Enabled = false;
  T Value{};

  Optional() = default;
  // From a value: switched on.
  Optional(T value) : Enabled(true), Value(std::move(value)) {}  // NOLINT: converts like the value
  Optional(bool enabled, T value) : Enabled(enabled), Value(std::move(value)) {}

  // `Enabled`, as in `if (option)`.
  explicit operator bool() const { return Enabled; }
  // The value, whether switched on or not (not offered for Optional<bool>, where it would read
  // like the switch).
  explicit operator const T&() const
    requires(!std::is_same_v<T, bool>)
  {
    return Value;
  }

  friend bool operator==(const Optional& a, const Optional& b) { return a.Value == b.Value; }
};

}  // namespace Vantor
