#pragma once

#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "pkg_core/logger.hpp"

// Tracing for classes that log: a class derives from VXTracerMixin and passes its own named logger
// to each call; a free function calls the static members directly. Each call writes at most one
// record: the calling method's name ("Class.method", "<unknown>" when it cannot be told) and, when
// a message is given, the message in parentheses. The level test comes first, so a record below
// the logger's level costs no text at all.
// The named arguments of VXTracerMixin::trace.
struct VXTraceOptions {
  // Written in place of the caller's name.
  std::optional<std::string> context = std::nullopt;
  std::optional<std::string> message = std::nullopt;
};

class VXTracerMixin {
 public:
  using TraceOptions = VXTraceOptions;

  // At INFO: the context (or the caller's name), then "(message)" when a message is given.
  static void trace(vx::Logger& logger, const TraceOptions& options = {},
                    std::source_location caller = std::source_location::current());
  static void finest(vx::Logger& logger, const std::string& message,
                     std::source_location caller = std::source_location::current());
  static void info(vx::Logger& logger, const std::string& message,
                   std::source_location caller = std::source_location::current());
  static void error(vx::Logger& logger, const std::string& message,
                    std::source_location caller = std::source_location::current());

  // "Class.method" for the function that `caller` names; "<unknown>" when it names none.
  static std::string contextOf(const std::source_location& caller);
  // The same from the compiler's text of a function's signature.
  static std::string contextOfFunctionName(std::string_view functionName);
};
