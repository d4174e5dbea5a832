/*
 * Reads and writes text preferences through the store registered on the calling thread, or through
 * the default JSON store. An exception thrown while finding or calling the store comes back as a
 * failed future, so callers have one path for errors.
 */
#include "pkg_core_ui/vx_preferences.hpp"

#include "pkg_core/vx_exception.hpp"
#include "pkg_core_ui/vx_json_preferences_store.hpp"

namespace {

struct Registration {
  bool useDefault = true;
  std::shared_ptr<VXPreferencesStore> store;
};

Registration& registration() {
  // One registration per thread: a store registered on one thread is unknown to the others, which
  // start with the default.
  thread_local Registration r;
  return r;
}

// The store is opened anew at every call, so the default store follows the environment.
std::shared_ptr<VXPreferencesStore> currentStore() {
  Registration& r = registration();
  if (r.useDefault) {
    return std::make_shared<VXJsonPreferencesStore>(VXJsonPreferencesStore::defaultFile());
  }
  if (!r.store) throw vx::StateError("No preferences store is registered");
  return r.store;
}

}  // namespace

vx::Future<void> VXPreferences::set(const std::string& key, const std::string& value) {
  try {
    return currentStore()->setString(key, value);
  } catch (...) {
    return vx::Future<void>::error(std::current_exception());
  }
}

vx::Future<std::optional<std::string>> VXPreferences::getString(const std::string& key) {
  try {
    return currentStore()->getString(key);
  } catch (...) {
    return vx::Future<std::optional<std::string>>::error(std::current_exception());
  }
}

void VXPreferences::registerStore(std::shared_ptr<VXPreferencesStore> store) {
  // A null store does not bring the default back: useDefault is false, so currentStore throws a
  // StateError.
  registration() = Registration{false, std::move(store)};
}

void VXPreferences::registerDefaultStore() { registration() = Registration{}; }
