#pragma once

#include <string>
#include <vector>

// The outcome of a finished process.
struct ProcessResult {
  int exitCode = -1;
  std::string stdoutText;
  std::string stderrText;
};

// Runs programs directly from an argv vector (no shell, so no argument can change what runs).
namespace ProcessRunner {

// Runs argv[0] (an absolute path) with the rest as arguments, waits for it and captures both
// streams. Throws vx::Exception when the program cannot be started.
ProcessResult runSync(const std::vector<std::string>& argv);

}  // namespace ProcessRunner
