#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The outcome of the choose-folder dialog; an absent path means it was cancelled.
struct VXDirectoryPickerResult {
  std::optional<std::string> path;

  // The one shared result of a cancelled dialog.
  static const VXDirectoryPickerResult& empty();

  bool isEmpty() const { return !path || path->empty(); }
  bool isNotEmpty() const { return !isEmpty(); }
  // The chosen folder; vx::StateError when the path is absent.
  std::filesystem::path directory() const;
};
