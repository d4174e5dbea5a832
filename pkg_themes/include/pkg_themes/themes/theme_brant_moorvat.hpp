#pragma once

#include "pkg_themes/base_theme.hpp"

namespace vx {

class ThemeBrantMoorvat : public BaseTheme {
 public:
  // The one shared instance, made on first use.
  static const ThemeBrantMoorvat& instance();

 private:
  ThemeBrantMoorvat();
};

}  // namespace vx
