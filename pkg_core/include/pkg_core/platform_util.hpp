#pragma once

#include <optional>
#include <string>

// Values of the operating system.
class PlatformUtil {
 public:
  // The user name: $USER, else $USERNAME, else the environment entry literally named
  // "%username%"; absent when none is set (a set but empty variable counts). Read once per thread
  // and kept, also when absent.
  static const std::optional<std::string>& username();
};
