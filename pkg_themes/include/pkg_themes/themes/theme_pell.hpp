#pragma once

#include "pkg_themes/base_theme.hpp"

namespace vx {

class ThemePell : public BaseTheme {
 public:
  // The one shared instance, made on first use.
  static const ThemePell& instance();

 private:
  ThemePell();
};

}  // namespace vx
