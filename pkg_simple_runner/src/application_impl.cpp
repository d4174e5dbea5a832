/*
 * Cookies are stored as preference entries under their own key, and a key without a stored value
 * reads as an empty string.
 */
#include "pkg_simple_runner/application_impl.hpp"

#include "pkg_core_ui/vx_preferences.hpp"

vx::Future<std::string> ApplicationImpl::getCookie(const std::string& key) {
  return VXPreferences::getString(key).then(
      [](const std::optional<std::string>& value) { return value.value_or(""); });
}

vx::Future<void> ApplicationImpl::setCookie(const std::string& key, const std::string& value) {
  return VXPreferences::set(key, value);
}
