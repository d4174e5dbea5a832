#pragma once

#include <string>

#include "pkg_core/error_severity.hpp"

struct VXLogInfoOptions {
  bool bold = false;
};

// One line of the run log; a plain value that is copied when it crosses threads.
class VXLogInfo {
 public:
  using Options = VXLogInfoOptions;

  // Takes a new random id and the current local time.
  VXLogInfo(ErrorSeverity severity, std::string message, Options options = {});

  const std::string& id() const { return id_; }
  const std::string& time() const { return time_; }
  const std::string& message() const { return message_; }
  ErrorSeverity severity() const { return severity_; }
  bool bold() const { return bold_; }

  // The time text, two blanks and the message: the line of the .log file.
  std::string toString() const;

 private:
  std::string id_;
  std::string time_;
  std::string message_;
  ErrorSeverity severity_;
  bool bold_;
};
