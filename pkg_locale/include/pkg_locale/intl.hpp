#pragma once

#include <functional>
#include <optional>
#include <string>

#include "pkg_core/async/future.hpp"

// The process-wide locale of the locale-aware formatting (ICU): a default that the application
// sets, and the system's locale that stands in for it while none is set.
namespace Intl {

// The default locale text ("nl_NL"), or nothing before one is set.
std::optional<std::string> defaultLocale();
// Sets the default, also as ICU's default locale.
void setDefaultLocale(const std::string& locale);

// The system's locale as last found; "en_US" before the first search.
std::string systemLocale();
// Finds the system's locale: the first non-empty of LC_ALL, LC_MESSAGES and LANG, as it stands
// ("nl_NL.UTF-8"). Fails when none is set.
vx::Future<std::string> findSystemLocale();

// Test seams: a finder in place of the environment (an empty function restores it), and a
// return to the state at process start.
void setSystemLocaleFinder(std::function<vx::Future<std::string>()> finder);
void resetForTesting();

}  // namespace Intl
