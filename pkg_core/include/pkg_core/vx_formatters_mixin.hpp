#pragma once

#include <cstdint>
#include <string>

namespace VXFormattersMixin {

// "--" below 1; otherwise the local date and time of that many milliseconds after the epoch as
// "yyyy-MM-dd HH:mm:ss.SSS", without a zone.
std::string formatTimestamp(std::int64_t millisecondsSinceEpoch);

}  // namespace VXFormattersMixin
