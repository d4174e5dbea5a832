/*
 * Turns log records of warning level and above into text and hands them to a caller's print
 * function, or drops them when none is given.
 */
#include "pkg_simple_runner/runner_logging.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "pkg_core/logger.hpp"

namespace RunnerLogging {

std::string formatRecord(const vx::LogRecord& record) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(record.time);
  std::tm local{};
  localtime_r(&seconds, &local);
  // Only the part below one second is kept, padded to six digits: 42 microseconds print as
  // .000042.
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(record.time.time_since_epoch())
          .count() %
      1000000;
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d.%06lld", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<long long>(micros < 0 ? micros + 1000000 : micros));
  return std::string(record.level.name) + ": " + stamp + ": " + record.loggerName + ":" +
         record.message;
}

void initLogging(std::function<void(const std::string&)> debugPrint) {
  // The visible diagnostics are the log panel, toasts and snack bars, not the console.
  auto print = debugPrint ? std::move(debugPrint) : [](const std::string&) {};
  vx::Logger::root().setLevel(vx::LogLevel::WARNING);
  // Held beyond this call, since a plain local subscription would be destroyed on return;
  // thread_local gives each calling thread its own.
  thread_local vx::LogSubscription subscription;
  subscription = vx::Logger::subscribe([print](const vx::LogRecord& record) {
    if (record.level < vx::LogLevel::WARNING) return;
    if (record.loggerName == "VXLogViewer") return;
    print(formatRecord(record));
  });
}

}  // namespace RunnerLogging
