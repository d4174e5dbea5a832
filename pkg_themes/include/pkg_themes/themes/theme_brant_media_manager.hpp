#pragma once

#include "pkg_themes/base_theme.hpp"

namespace vx {

class ThemeBrantMediaManager : public BaseTheme {
 public:
  // The one shared instance, made on first use.
  static const ThemeBrantMediaManager& instance();

 private:
  ThemeBrantMediaManager();
};

}  // namespace vx
