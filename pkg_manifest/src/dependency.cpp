/*
 * Orders and names dependencies: the variant's index picks a prefix, so sortKey groups by kind
 * before name.
 */
#include "pkg_manifest/dependency.hpp"

std::string sortKey(const Dependency& dependency) {
  static const char* prefixes[] = {"0: ", "1: ", "2: ", "4: "};
  return prefixes[dependency.index()] + nameOf(dependency);
}

const std::string& nameOf(const Dependency& dependency) {
  return std::visit([](const auto& d) -> const std::string& { return d.key; }, dependency);
}
