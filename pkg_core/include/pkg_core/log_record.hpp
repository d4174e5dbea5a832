#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "pkg_core/log_level.hpp"

namespace vx {

// One record written to a logger, as the listeners of the record stream receive it.
struct LogRecord {
  LogLevel level;
  std::string message;
  std::string loggerName;
  std::chrono::system_clock::time_point time;
  std::optional<std::string> error;
  std::optional<std::string> stackTrace;
  // Increases by one with every record of the process, across threads.
  std::int64_t sequenceNumber = 0;
};

}  // namespace vx
