#pragma once
// The plain class name of a type, as the game names things after their class (objects made
// on demand, data assets found by class name): "nUI::UiController" gives "UiController".
#include <string>
#include <typeinfo>

namespace lib::tarn {

// The unqualified name from a compiler type name (demangled where the compiler mangles).
std::string UnqualifiedTypeName(const std::type_info& type);

template <class T>
std::string ClassNameOf() {
  return UnqualifiedTypeName(typeid(T));
}

}  // namespace lib::tarn
