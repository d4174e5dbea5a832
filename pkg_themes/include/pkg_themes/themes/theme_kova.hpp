#pragma once

#include "pkg_themes/base_theme.hpp"

namespace vx {

class ThemeKova : public BaseTheme {
 public:
  // The one shared instance, made on first use.
  static const ThemeKova& instance();

 private:
  ThemeKova();
};

}  // namespace vx
