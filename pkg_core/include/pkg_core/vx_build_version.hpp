#pragma once

#include <string>

// The program's build texts. The application provides one with its own texts; readers that find
// none use the defaults.
struct VXBuildVersion {
  std::string packageName = "unknown";
  std::string build = "Build 1970-01-01 - 00:00:00";
  std::string revision = "Revision 0";
  std::string version = "Version 0.0.0";

  // The bare version number: the last blank-separated word of `version` ("0.0.0").
  std::string versionNumber() const;

  bool operator==(const VXBuildVersion&) const = default;
};
