/*
 * Takes the user's name from the first of three environment variables that is set, and keeps the
 * answer, even a missing one, per thread.
 */
#include "pkg_core/platform_util.hpp"

#include <cstdlib>

namespace {
std::optional<std::string> lookUpUsername() {
  for (const char* name : {"USER", "USERNAME", "%username%"}) {
    if (const char* value = std::getenv(name)) return std::string(value);
  }
  return std::nullopt;
}
}  // namespace

const std::optional<std::string>& PlatformUtil::username() {
  thread_local const std::optional<std::string> username = lookUpUsername();
  return username;
}
