#pragma once

#include <string>
#include <vector>

#include "pkg_core_ui/vx_platform_file.hpp"

// The outcome of the open-file dialog: no file when it was cancelled, else exactly one.
struct VXFilePickerResult {
  std::vector<VXPlatformFile> files;

  bool isEmpty() const { return files.empty(); }
  bool isNotEmpty() const { return !files.empty(); }
  // The first file's path; vx::StateError ("No element") on an empty result.
  const std::string& path() const;
};
