#pragma once
// The simple name of a class, the way the framework names what belongs to a class (the settings
// asset of a settings class, the "... is null" message of a single-instance component):
// "Vantor::PellarSettings" gives "PellarSettings".
#include <string>
#include <typeinfo>

namespace Vantor {

std::string SimpleTypeName(const std::type_info& type);

template <class T>
std::string SimpleTypeName() {
  return SimpleTypeName(typeid(T));
}

}  // namespace Vantor
