/*
 * Gives access to what the pickers returned, throwing vx::StateError when nothing was picked.
 */
#include "pkg_core/vx_exception.hpp"
#include "pkg_core_ui/vx_directory_picker_result.hpp"
#include "pkg_core_ui/vx_file_picker_result.hpp"

// Gives the first file's path, as a reference into files that lasts only while that list is
// unchanged.
const std::string& VXFilePickerResult::path() const {
  if (files.empty()) throw vx::StateError("No element");
  return files.front().path;
}

// One shared result without a path, so directory() on it throws.
const VXDirectoryPickerResult& VXDirectoryPickerResult::empty() {
  static const VXDirectoryPickerResult cancelled{};
  return cancelled;
}

std::filesystem::path VXDirectoryPickerResult::directory() const {
  if (!path) throw vx::StateError("VXDirectoryPickerResult has no path");
  return std::filesystem::path(*path);
}
