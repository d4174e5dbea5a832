/*
 * Turns epoch milliseconds into local date and time text, with "--" for zero and negative values.
 */
#include "pkg_core/vx_formatters_mixin.hpp"

#include <cstdio>
#include <ctime>

namespace VXFormattersMixin {

std::string formatTimestamp(std::int64_t millisecondsSinceEpoch) {
  if (millisecondsSinceEpoch < 1) return "--";
  // 61005 splits into 61 seconds and 5 milliseconds, printed as ".005"; the early return keeps the
  // remainder from being negative.
  const std::time_t seconds = static_cast<std::time_t>(millisecondsSinceEpoch / 1000);
  const int millis = static_cast<int>(millisecondsSinceEpoch % 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
  return text;
}

}  // namespace VXFormattersMixin
