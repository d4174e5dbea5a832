/*
 * The number is what follows the last blank, or the whole text without one: "app 1.2" gives "1.2".
 */
#include "pkg_core/vx_build_version.hpp"

std::string VXBuildVersion::versionNumber() const {
  const std::size_t blank = version.rfind(' ');
  return blank == std::string::npos ? version : version.substr(blank + 1);
}
