/*
 * Fetches a text once per thread and returns the kept copy afterwards.
 */
#include "pkg_core/package_server_url.hpp"

#include <optional>

#include "pkg_core/environment_file.hpp"

const std::string& kPackageServerUrl() {
  thread_local std::optional<std::string> url;
  if (!url) url = stringFromEnvironment("settings_vx.env");
  return *url;
}
