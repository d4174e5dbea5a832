#pragma once

#include <string>

#include "pkg_core/async/future.hpp"

// The application object through which controls remember their choices (last folder, last file,
// locale). It has no state of its own; the application framework implements it over
// VXPreferences and provides the one instance to the whole UI.
class IApplication {
 public:
  virtual ~IApplication() = default;
  // The stored value, or an empty text when the key has none.
  virtual vx::Future<std::string> getCookie(const std::string& key) = 0;
  // Completes when the value is stored.
  virtual vx::Future<void> setCookie(const std::string& key, const std::string& value) = 0;
};
