/*
 * Defines a customer theme by four main colours, the first two identical, behind one shared
 * instance.
 */
#include "pkg_themes/themes/theme_kova.hpp"

#include "pkg_themes/argb.hpp"

namespace vx {

ThemeKova::ThemeKova()
    : BaseTheme(argb(0xFFB01842), argb(0xFFB01842), argb(0xFF00ADF0), argb(0xFFBEDCF9)) {}

const ThemeKova& ThemeKova::instance() {
  static const ThemeKova instance_;
  return instance_;
}

}  // namespace vx
