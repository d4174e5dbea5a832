#pragma once

#include "pkg_themes/base_theme.hpp"

namespace vx {

class ThemeTarn : public BaseTheme {
 public:
  // The one shared instance, made on first use.
  static const ThemeTarn& instance();

 private:
  ThemeTarn();
};

}  // namespace vx
