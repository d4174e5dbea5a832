#pragma once

#include <string>

#include "pkg_core/async/future.hpp"
#include "pkg_core_ui/vx_directory_picker_result.hpp"

// The native choose-folder dialog, over the installed file-chooser channel.
class VXDirectoryPicker {
 public:
  // Failures are logged at SEVERE on the logger "VXDirectoryPicker" and passed on.
  static vx::Future<VXDirectoryPickerResult> pick(const std::string& initialDirectory);
};
