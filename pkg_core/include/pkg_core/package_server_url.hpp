#pragma once

#include <string>

// The package server's base address, to which callers append paths beginning with "/":
// stringFromEnvironment of "settings_vx.env", computed on first use in each thread and kept (a
// failure is not kept, so the next use tries again). Empty means no package server: the version
// check and usage record are off.
const std::string& kPackageServerUrl();
