#pragma once

#include <string>

#include "pkg_core/vx_build_version.hpp"

// The running program's build texts, written by the build: "Build YYYY-MM-DD - hh:mm:ss", the git
// revision and the project's version. Defined in the kv_build_version library.
namespace ThisBuild {

VXBuildVersion version(const std::string& packageName);

}  // namespace ThisBuild
