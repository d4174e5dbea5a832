#pragma once

#include <string>
#include <vector>

#include "pkg_core/async/future.hpp"
#include "pkg_core_ui/vx_file_picker_result.hpp"

// The native open-file dialog for one file, over the installed file-chooser channel.
class VXFilePicker {
 public:
  // One type group: the extensions (without dots) and the label "<label> ([ext1, ext2])".
  // Failures are logged at SEVERE on the logger "VXFilePicker" and passed on.
  static vx::Future<VXFilePickerResult> pick(const std::vector<std::string>& extensions,
                                             const std::string& label,
                                             const std::string& initialDirectory);
};
