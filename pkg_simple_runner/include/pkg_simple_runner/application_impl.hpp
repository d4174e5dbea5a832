#pragma once

#include "pkg_core_ui/i_application.hpp"

// Remembers the controls' choices in the preferences.
class ApplicationImpl : public IApplication {
 public:
  vx::Future<std::string> getCookie(const std::string& key) override;
  vx::Future<void> setCookie(const std::string& key, const std::string& value) override;
};
