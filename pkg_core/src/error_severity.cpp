/*
 * Turns a severity into a fixed text of the form "ErrorSeverity.name".
 */
#include "pkg_core/error_severity.hpp"

namespace ErrorSeverityExtension {

std::string toString(ErrorSeverity severity) {
  switch (severity) {
    case ErrorSeverity::fatal:
      return "ErrorSeverity.fatal";
    case ErrorSeverity::error:
      return "ErrorSeverity.error";
    case ErrorSeverity::warning:
      return "ErrorSeverity.warning";
    case ErrorSeverity::info:
      return "ErrorSeverity.info";
    case ErrorSeverity::debug:
      return "ErrorSeverity.debug";
    case ErrorSeverity::verbose:
      return "ErrorSeverity.verbose";
  }
  // Reached only by a value outside the listed cases, such as a number cast to the enum.
  return "ErrorSeverity.unknown";
}

}  // namespace ErrorSeverityExtension
