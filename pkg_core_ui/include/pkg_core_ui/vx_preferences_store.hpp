#pragma once

#include <optional>
#include <string>

#include "pkg_core/async/future.hpp"

// An asynchronous store of string values by key, as the platform offers it.
class VXPreferencesStore {
 public:
  virtual ~VXPreferencesStore() = default;
  virtual vx::Future<void> setString(const std::string& key, const std::string& value) = 0;
  virtual vx::Future<std::optional<std::string>> getString(const std::string& key) = 0;
};
