#pragma once

#include <optional>
#include <string>

#include "pkg_core/vx_exception.hpp"

namespace manifest_detail {

// A manifest section of a shape the reader does not handle. Its text names the message or "null".
class NotImplementedException : public vx::Exception {
 public:
  explicit NotImplementedException(std::optional<std::string> message = std::nullopt)
      : vx::Exception("NotImplementedException: message=" + message.value_or("null")) {}
};

}  // namespace manifest_detail
