#pragma once

#include <string>

// Severity of a run-log entry. The order matters: the log viewer picks a colour by position
// (0, error, warning, info, then 4 apart from 5 and later).
enum class ErrorSeverity {
  fatal,
  error,
  warning,
  info,
  debug,
  verbose,
};

namespace ErrorSeverityExtension {

// "ErrorSeverity." and the member's name.
std::string toString(ErrorSeverity severity);

}  // namespace ErrorSeverityExtension
