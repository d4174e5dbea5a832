/*
 * Turns a type_info into a readable name without its outer namespace qualifiers, falling back to
 * the raw name when demangling fails.
 */
#include "pkg_state_management/type_name.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace vx {

std::string typeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Drop namespace qualifiers outside template arguments.
  std::string out;
  // Text inside angle brackets is kept whole: a::Box<b::Item> moves segmentStart to 3 at the first
  // ::, ignores the second at depth 1 and yields Box<b::Item>.
  int depth = 0;
  std::size_t segmentStart = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '<') ++depth;
    if (c == '>') --depth;
    if (depth == 0 && c == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      segmentStart = i + 2;
      ++i;
      continue;
    }
    if (depth == 0 && (c == ' ' || c == ',')) {
      out += name.substr(segmentStart, i + 1 - segmentStart);
      segmentStart = i + 1;
    }
  }
  out += name.substr(segmentStart);
  return out;
}

}  // namespace vx
