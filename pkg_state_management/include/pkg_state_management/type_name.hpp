#pragma once

#include <string>
#include <typeinfo>

namespace vx {

// The readable name of a type as lookups report it: the demangled name without namespaces
// ("FormParametersProvider", not "kovaslip::FormParametersProvider").
std::string typeName(const std::type_info& type);

template <class T>
std::string typeName() {
  return typeName(typeid(T));
}

}  // namespace vx
