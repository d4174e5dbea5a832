/*
 * Finds the theme provided for a context; without one, callers share a single light theme built on
 * first use.
 */
#include "pkg_themes/theme.hpp"

#include "pkg_state_management/vx_provider.hpp"

namespace vx::Theme {

const ThemeData& of(const VXContext& context) {
  if (auto provided = VXProvider::maybeOf<ThemeData>(context)) return *provided;
  static const ThemeData standard = ThemeData::standardLight();
  return standard;
}

}  // namespace vx::Theme
