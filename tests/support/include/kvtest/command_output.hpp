#pragma once

#include <cstdio>
#include <string>

namespace kvtest {

// The output of a shell command with its error stream.
inline std::string commandOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

}  // namespace kvtest
