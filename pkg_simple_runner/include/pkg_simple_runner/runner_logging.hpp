#pragma once

#include <functional>
#include <string>

#include "pkg_core/log_record.hpp"

// The runner's logging set-up: the root level WARNING, and every record of a logger other than
// "VXLogViewer" formatted as one line for the debug print, which prints nothing.
namespace RunnerLogging {

// "LEVEL: yyyy-mm-dd hh:mm:ss.ffffff: logger:message", in local time.
std::string formatRecord(const vx::LogRecord& record);

// Installs the level and the listener once per thread. `debugPrint` replaces the silenced print
// (tests watch it); the default prints nothing.
void initLogging(std::function<void(const std::string&)> debugPrint = nullptr);

}  // namespace RunnerLogging
