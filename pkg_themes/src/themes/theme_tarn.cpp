/*
 * Defines one colour theme as four opaque ARGB colours passed to BaseTheme, shared through one
 * lazily built instance.
 */
#include "pkg_themes/themes/theme_tarn.hpp"

#include "pkg_themes/argb.hpp"

namespace vx {

ThemeTarn::ThemeTarn()
    : BaseTheme(argb(0xFFED2E1C), argb(0xFF3949AB), argb(0xFF00ADF0), argb(0xFFBEDCF9)) {}

const ThemeTarn& ThemeTarn::instance() {
  static const ThemeTarn instance_;
  return instance_;
}

}  // namespace vx
