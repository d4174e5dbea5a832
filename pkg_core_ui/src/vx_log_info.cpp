/*
 * Builds a log entry and its text line. The id and time are taken once at construction, so copies
 * of an entry share them and toString() stays the same.
 */
#include "pkg_core_ui/vx_log_info.hpp"

#include <chrono>

#include "pkg_core/vx_formatters_mixin.hpp"
#include "pkg_core/vx_uuid_factory.hpp"

VXLogInfo::VXLogInfo(ErrorSeverity severity, std::string message, Options options)
    : message_(std::move(message)), severity_(severity), bold_(options.bold) {
  id_ = VXUuidFactory::instance().newUuid();
  // The formatter gets milliseconds since the epoch, not the clock's native ticks.
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  time_ = VXFormattersMixin::formatTimestamp(now.count());
}

std::string VXLogInfo::toString() const { return time_ + "  " + message_; }
