#pragma once

#include <optional>
#include <string>

#include "pkg_core/vx_exception.hpp"

// Thrown where a view type, mode or value shape is not supported. Its text is
// "NotImplementedException: message=" and the message, or "null" without one.
class NotImplementedException : public vx::Exception {
 public:
  explicit NotImplementedException(std::optional<std::string> message = std::nullopt)
      : vx::Exception("NotImplementedException: message=" + message.value_or("null")),
        message_(std::move(message)) {}

  const std::optional<std::string>& message() const { return message_; }

 private:
  std::optional<std::string> message_;
};
