#pragma once

#include "pkg_themes/base_theme.hpp"

namespace vx {

class ThemeOrrin : public BaseTheme {
 public:
  // The one shared instance, made on first use.
  static const ThemeOrrin& instance();

  ThemeData from(const ThemeData& base) const override;

 private:
  ThemeOrrin();
};

}  // namespace vx
