#pragma once

#include <memory>
#include <optional>
#include <string>

#include "pkg_core/async/future.hpp"
#include "pkg_core_ui/vx_preferences_store.hpp"

// Persistent string preferences over the platform's registered store. Until something else is
// registered, the thread uses a VXJsonPreferencesStore at its default file.
class VXPreferences {
 public:
  // Completes when the store has saved the value.
  static vx::Future<void> set(const std::string& key, const std::string& value);
  // The stored value, or nothing when the key has none.
  static vx::Future<std::optional<std::string>> getString(const std::string& key);

  // Replaces the thread's store; nullptr leaves none, and the operations then fail with
  // vx::StateError.
  static void registerStore(std::shared_ptr<VXPreferencesStore> store);
  // Goes back to the default store.
  static void registerDefaultStore();
};
