#pragma once
// The framework's general helpers, C:: one-shot callbacks, enum flags, random picks and
// shuffles, list swaps, colour and rich-text texts, compact number texts, and swapping two
// entries of the settings store. Byte conversions are in Convert.h, the store page in
// StoreLink.h.
//
// The random helpers take the engine to draw from (a seeded std::mt19937 gives the same result
// on every build); without one they use SharedRandom().
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Settings.h"
#include "framework/utilities/Random.h"

namespace Vantor::C {

// Runs a one-shot callback if it is set and leaves it empty, so it can never run twice. The slot
// is emptied before the call: a callback may set a new one-shot callback in its own slot, and a
// call that comes back here while the first one runs finds the slot empty.
template <class R, class... Params, class... Args>
void CallActionClean(std::function<R(Params...)>& action, Args&&... args) {
  if (!action) return;
  std::function<R(Params...)> once = std::move(action);
  action = nullptr;
  once(std::forward<Args>(args)...);
}

// Whether `value` has every bit of `flag` set.
template <class Enum>
  requires std::is_enum_v<Enum>
constexpr bool HasFlagUnsafe(Enum value, Enum flag) {
  using Bits = std::underlying_type_t<Enum>;
  return (Bits(value) & Bits(flag)) == Bits(flag);
}

// A uniformly random element, with its index; (T{}, -1) for an empty list.
template <class T, class Engine>
std::pair<T, int> PickRandomWithIndex(const std::vector<T>& list, Engine& engine) {
  if (list.empty()) return {T{}, -1};
  const size_t index = UniformIndex(engine, list.size());
  return {list[index], int(index)};
}
template <class T>
std::pair<T, int> PickRandomWithIndex(const std::vector<T>& list) {
  return PickRandomWithIndex(list, SharedRandom());
}
// A uniformly random element; T{} for an empty list.
template <class T, class Engine>
T PickRandom(const std::vector<T>& list, Engine& engine) {
  return PickRandomWithIndex(list, engine).first;
}
template <class T>
T PickRandom(const std::vector<T>& list) {
  return PickRandom(list, SharedRandom());
}

// As PickRandom, and the element leaves the list (the others keep their order).
template <class T, class Engine>
std::pair<T, int> PopRandomWithIndex(std::vector<T>& list, Engine& engine) {
  if (list.empty()) return {T{}, -1};
  const size_t index = UniformIndex(engine, list.size());
  std::pair<T, int> picked{std::move(list[index]), int(index)};
  list.erase(list.begin() + std::ptrdiff_t(index));
  return picked;
}
template <class T>
std::pair<T, int> PopRandomWithIndex(std::vector<T>& list) {
  return PopRandomWithIndex(list, SharedRandom());
}
template <class T, class Engine>
T PopRandom(std::vector<T>& list, Engine& engine) {
  return PopRandomWithIndex(list, engine).first;
}
template <class T>
T PopRandom(std::vector<T>& list) {
  return PopRandom(list, SharedRandom());
}

// A cyclic shuffle: from the last index down to 1, element i changes place with an element
// picked uniformly from the ones before it (never with itself). Every element leaves its place
// and the new order is one single cycle through all of them, so this is NOT a uniform shuffle:
// use ShuffleUniform for that. A list of pairs keeps each key with its value.
template <class T, class Engine>
void ShuffleCyclic(std::vector<T>& list, Engine& engine) {
  using std::swap;
  for (size_t i = list.size(); i-- > 1;) swap(list[i], list[UniformIndex(engine, i)]);
}
template <class T>
void ShuffleCyclic(std::vector<T>& list) {
  ShuffleCyclic(list, SharedRandom());
}

// A uniform shuffle (Fisher-Yates): every order equally likely, staying in place included.
template <class T, class Engine>
void ShuffleUniform(std::vector<T>& list, Engine& engine) {
  eng::Random::Shuffle(list, engine);
}
template <class T>
void ShuffleUniform(std::vector<T>& list) {
  ShuffleUniform(list, SharedRandom());
}

// Exchanges two elements; does nothing for a negative index, an index past the end, or two
// equal indexes.
template <class T>
void Swap(std::vector<T>& list, int oldIndex, int newIndex) {
  const auto count = static_cast<long long>(list.size());
  if (oldIndex < 0 || newIndex < 0 || oldIndex == newIndex || oldIndex >= count || newIndex >= count) return;
  using std::swap;
  swap(list[size_t(oldIndex)], list[size_t(newIndex)]);
}

// "#RRGGBB" / "#RRGGBBAA" in upper-case hexadecimal: each channel × 255, rounded half to even
// and limited to 0..255 ((1, 0.5, 0) is "#FF8000").
std::string ToHtmlStringRGB(const eng::Color& color);
std::string ToHtmlStringRGBA(const eng::Color& color);

// Rich-text tags around a text.
std::string TextBold(std::string_view text);
std::string TextItalic(std::string_view text);
std::string TextSize(std::string_view text, int size);
// "<color=" + color + ">" + text + "</color>", with "#" put in front of a colour that has none.
std::string TextColor(std::string_view text, std::string_view color);
std::string TextColor(std::string_view text, const eng::Color& color);

// A whole number in compact form: up to three digits unchanged, then the first one to three
// digits with two decimals at most and a suffix by digit count: K, M, B, T, then AA, AB, ...
// (1000 -> "1K", 12345 -> "12.34K", 1234567 -> "1.23M", -1500 -> "-1.5K"). Digits are cut,
// never rounded.
std::string ToAlphabet(long long number);
// The same for a whole number written as text, of any length; everything from the first "." on
// is dropped first. Text that is not a whole number after that (or has more digits than the
// suffixes reach) comes back as it is, cut at the ".".
std::string ToAlphabet(std::string_view number);

// Exchanges the values of two settings-store entries of kind T (int, float or std::string).
// An entry that does not exist reads as the kind's default, so both exist afterwards.
template <class T>
void SwapPrefs(std::string_view keyA, std::string_view keyB) {
  if constexpr (std::is_same_v<T, int>) {
    const int a = eng::Settings::GetInt(keyA), b = eng::Settings::GetInt(keyB);
    eng::Settings::SetInt(keyA, b);
    eng::Settings::SetInt(keyB, a);
  } else if constexpr (std::is_same_v<T, float>) {
    const float a = eng::Settings::GetFloat(keyA), b = eng::Settings::GetFloat(keyB);
    eng::Settings::SetFloat(keyA, b);
    eng::Settings::SetFloat(keyB, a);
  } else if constexpr (std::is_same_v<T, std::string>) {
    const std::string a = eng::Settings::GetString(keyA), b = eng::Settings::GetString(keyB);
    eng::Settings::SetString(keyA, b);
    eng::Settings::SetString(keyB, a);
  } else {
    static_assert(!sizeof(T), "T not supported!");
  }
}

}  // namespace Vantor::C
