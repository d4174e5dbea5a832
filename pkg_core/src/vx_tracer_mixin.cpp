#include "pkg_core/vx_tracer_mixin.hpp"

#include <vector>

namespace {

constexpr const char* kUnknown = "<unknown>";

bool isNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == ':' || c == '~';
}

// Removes every "<...>" group (template arguments), keeping "<lambda" markers out of the way.
std::string withoutTemplateArguments(std::string_view text) {
  std::string out;
  int depth = 0;
  for (char c : text) {
    if (c == '<') {
      ++depth;
    } else if (c == '>' && depth > 0) {
      --depth;
    } else if (depth == 0) {
      out += c;
    }
  }
  return out;
}

// Where the name that ends at `end` starts: names hold "::", "~" and template arguments.
size_t nameStart(std::string_view signature, size_t end) {
  size_t begin = end;
  int angle = 0;
  while (begin > 0) {
    char c = signature[begin - 1];
    if (c == '>') ++angle;
    if (c == '<') --angle;
    if (angle == 0 && !isNameChar(c) && c != '>' && c != '<') break;
    --begin;
  }
  return begin;
}

// The qualified name in a signature such as "static R (* ns::C<T>::m(int))(char) const".
std::string qualifiedName(std::string_view signature) {
  // The parameter list is the last top-level "(...)" group, unless that group belongs to a
  // returned function type: then the name sits at the end of the group before it.
  size_t close = signature.rfind(')');
  while (close != std::string_view::npos && signature[close] == ')') {
    int depth = 0;
    size_t open = std::string_view::npos;
    for (size_t i = close + 1; i-- > 0;) {
      if (signature[i] == ')') ++depth;
      if (signature[i] == '(' && --depth == 0) {
        open = i;
        break;
      }
    }
    if (open == std::string_view::npos || open == 0) return {};
    if (signature[open - 1] == ')') {
      if (open < 2) return {};
      close = open - 2;
      continue;
    }
    size_t begin = nameStart(signature, open);
    std::string name(signature.substr(begin, open - begin));
    // A conversion operator carries a blank in its name ("operator int").
    std::string_view before = signature.substr(0, begin);
    if (before.ends_with("operator ")) {
      size_t start = nameStart(signature, before.size() - 1);
      name = std::string(signature.substr(start, begin - start)) + name;
    }
    return name;
  }
  return {};
}

std::string dotted(std::string_view qualified) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t pos = qualified.find("::", start);
    parts.emplace_back(qualified.substr(start, pos == std::string_view::npos ? pos : pos - start));
    if (pos == std::string_view::npos) break;
    start = pos + 2;
  }
  if (parts.back().empty()) return {};
  if (parts.size() == 1) return parts.back();
  return parts[parts.size() - 2] + "." + parts.back();
}

}  // namespace

std::string VXTracerMixin::contextOfFunctionName(std::string_view functionName) {
  std::string_view text = functionName;
  if (size_t with = text.find(" [with "); with != std::string_view::npos)
    text = text.substr(0, with);
  // A lambda is named after the method it is written in: "Class.method.<lambda>".
  std::string suffix;
  if (size_t lambda = text.find("::<lambda"); lambda != std::string_view::npos) {
    text = text.substr(0, lambda);
    suffix = ".<lambda>";
  }
  std::string name = dotted(withoutTemplateArguments(qualifiedName(text)));
  if (name.empty()) return kUnknown;
  return name + suffix;
}

std::string VXTracerMixin::contextOf(const std::source_location& caller) {
  const char* functionName = caller.function_name();
  if (functionName == nullptr || *functionName == '\0') return kUnknown;
  return contextOfFunctionName(functionName);
}

void VXTracerMixin::trace(vx::Logger& logger, const TraceOptions& options,
                          std::source_location caller) {
  if (!logger.isLoggable(vx::LogLevel::INFO)) return;
  std::string text = options.context ? *options.context : contextOf(caller);
  if (options.message) text += "(" + *options.message + ")";
  logger.log(vx::LogLevel::INFO, text);
}

void VXTracerMixin::finest(vx::Logger& logger, const std::string& message,
                           std::source_location caller) {
  if (!logger.isLoggable(vx::LogLevel::FINEST)) return;
  logger.log(vx::LogLevel::FINEST, contextOf(caller) + "(" + message + ")");
}

void VXTracerMixin::info(vx::Logger& logger, const std::string& message,
                         std::source_location caller) {
  if (!logger.isLoggable(vx::LogLevel::INFO)) return;
  logger.log(vx::LogLevel::INFO, contextOf(caller) + "(" + message + ")");
}

void VXTracerMixin::error(vx::Logger& logger, const std::string& message,
                          std::source_location caller) {
  if (!logger.isLoggable(vx::LogLevel::SEVERE)) return;
  logger.log(vx::LogLevel::SEVERE, contextOf(caller) + "(" + message + ")");
}
