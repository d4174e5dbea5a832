#pragma once

#include "pkg_themes/base_theme.hpp"

namespace vx {

class ThemeSmidsvelt : public BaseTheme {
 public:
  // The one shared instance, made on first use.
  static const ThemeSmidsvelt& instance();

  ThemeData from(const ThemeData& base) const override;

 private:
  ThemeSmidsvelt();
};

}  // namespace vx
