/*
 * Wraps texts, progress and exceptions in worker messages and sends them through a SendPort.
 */
#include "pkg_simple_runner/send_port_extension.hpp"

#include <sstream>
#include <vector>

namespace SendPortExtension {
namespace {

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line, '\n')) lines.push_back(line);
  // getline yields no empty last line: "a\n" gives only "a", so the empty one is added here. An
  // empty text becomes one empty line.
  if (text.empty() || text.back() == '\n') lines.emplace_back();
  return lines;
}

}  // namespace

void sendInfo(const SendPort& port, const std::string& text) {
  port.send(VXLogInfo(ErrorSeverity::info, text));
}

void sendWarning(const SendPort& port, const std::string& text) {
  port.send(VXLogInfo(ErrorSeverity::warning, text, {.bold = true}));
}

void sendError(const SendPort& port, const std::string& text, SendErrorOptions options) {
  port.send(VXLogInfo(ErrorSeverity::error, text, {.bold = options.bold}));
}

void sendBreadCrumb(const SendPort& port, const std::string& words) {
  port.send(BreadCrumb{words});
}

void sendProgress(const SendPort& port, int current, int total) {
  port.send(ProgressEvent{current, total, false});
}

void sendException(const SendPort& port, std::exception_ptr error) {
  std::string text = "null";
  try {
    // A null pointer throws nothing, so text stays "null" and goes out as one error line.
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    const std::string message = e.what();
    // The exception pointer travels along with its message, and an empty what() is replaced by
    // "--".
    port.send(ExceptionEvent{error, message.empty() ? "--" : message, std::nullopt});
    return;
  } catch (const std::string& s) {
    text = s;
  } catch (const char* s) {
    text = s ? s : "null";
  } catch (...) {
    // A thrown int, for example, ends here: its value is not reported.
    text = "Unknown exception";
  }
  // Not an exception object: its text travels as plain error lines.
  for (const auto& line : splitLines(text)) sendError(port, line);
}

}  // namespace SendPortExtension
