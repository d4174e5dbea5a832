#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace vx {

// Base of the system's own errors: one readable message, nothing else.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// An operation called while the object is in a state that does not allow it.
class StateError : public Exception {
 public:
  using Exception::Exception;
};

// An index or count outside the valid range.
class RangeError : public Exception {
 public:
  using Exception::Exception;
};

// Text or data that does not have the expected format.
class FormatException : public Exception {
 public:
  using Exception::Exception;
};

// An argument that the operation cannot accept.
class ArgumentError : public Exception {
 public:
  using Exception::Exception;
};

// An operation that cannot be carried out on this value (a number that is not finite, ...).
class UnsupportedError : public Exception {
 public:
  using Exception::Exception;
};

// The readable message of a caught error of any kind, for logs and notices.
inline std::string exceptionText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace vx
