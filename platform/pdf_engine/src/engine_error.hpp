#pragma once

#include <stdexcept>
#include <string>

namespace pdf_engine {

// A failure the caller caused (bad option, wrong scope, missing file). The C interface turns it
// into the error policy's answer; its text is the message the caller reads.
class EngineError : public std::runtime_error {
 public:
  explicit EngineError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace pdf_engine
