/*
 * Defines a customer theme by four main colours alone, leaving everything else to BaseTheme's
 * defaults, behind one shared instance.
 */
#include "pkg_themes/themes/theme_brant_moorvat.hpp"

#include "pkg_themes/argb.hpp"

namespace vx {

ThemeBrantMoorvat::ThemeBrantMoorvat()
    : BaseTheme(argb(0xFFED2E1C), argb(0xFF005CB2), argb(0xFF00ADF0), argb(0xFFCCF1FF)) {}

const ThemeBrantMoorvat& ThemeBrantMoorvat::instance() {
  static const ThemeBrantMoorvat instance_;
  return instance_;
}

}  // namespace vx
