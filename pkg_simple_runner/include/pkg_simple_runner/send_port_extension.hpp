#pragma once

#include <exception>
#include <string>

#include "pkg_simple_runner/send_port.hpp"

struct SendErrorOptions {
  bool bold = false;
};

// How a job reports to the user interface through its reply port.
namespace SendPortExtension {

// Log entry, severity info, not bold.
void sendInfo(const SendPort& port, const std::string& text);
// Log entry, severity warning, bold.
void sendWarning(const SendPort& port, const std::string& text);
// Log entry, severity error, bold only when asked.
void sendError(const SendPort& port, const std::string& text, SendErrorOptions options = {});
void sendBreadCrumb(const SendPort& port, const std::string& words);
void sendProgress(const SendPort& port, int current, int total);
// A std::exception travels as an ExceptionEvent; anything else (or a null pointer) as plain error
// lines of its text.
void sendException(const SendPort& port, std::exception_ptr error);

}  // namespace SendPortExtension
