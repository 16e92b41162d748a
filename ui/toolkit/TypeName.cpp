/*
 * Reduces a runtime type name to the bare class name: it is demangled under GNU-compatible
 * compilers, then cut after the last scope that precedes any template arguments.
 */
#include "ui/toolkit/TypeName.h"

#include <cstdlib>
#include <memory>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace lib::tarn {
namespace {

std::string Demangle(const char* name) {
#if defined(__GNUG__)
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  if (status == 0 && readable) return readable.get();
#endif
  return name;
}

}  // namespace

std::string UnqualifiedTypeName(const std::type_info& type) {
  std::string name = Demangle(type.name());
  // Namespaces are dropped from the class itself; template arguments stay as written.
  const size_t templateStart = name.find('<');
  // Searching only before "<" leaves scopes inside the arguments alone: "a::Box<b::Item>" becomes
  // "Box<b::Item>".
  const std::string head = name.substr(0, templateStart);
  const size_t lastScope = head.rfind("::");
  if (lastScope != std::string::npos) name.erase(0, lastScope + 2);
  return name;
}

}  // namespace lib::tarn
