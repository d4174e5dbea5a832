#pragma once

#include <exception>
#include <optional>
#include <string>
#include <variant>

#include "pkg_core_ui/vx_log_info.hpp"

// One breadcrumb of the runner's bar: plain words.
struct BreadCrumb {
  std::string words;
  bool operator==(const BreadCrumb&) const = default;
};

// Progress of a run; `flag` is carried for completeness and always false.
struct ProgressEvent {
  int current = 0;
  int total = 0;
  bool flag = false;
  bool operator==(const ProgressEvent&) const = default;
};

// A thrown object that travelled to the UI thread. `message` is what() ("--" when empty);
// `stackTrace` holds the lines known of where it came from, when any.
struct ExceptionEvent {
  std::exception_ptr error;
  std::string message;
  std::optional<std::string> stackTrace;
};

// Empties the log panel and the breadcrumbs.
struct ClearEvent {
  bool operator==(const ClearEvent&) const = default;
};

// Everything that crosses the reply port; a plain text may hold several lines.
using WorkerMessage =
    std::variant<std::string, VXLogInfo, BreadCrumb, ProgressEvent, ExceptionEvent, ClearEvent>;
