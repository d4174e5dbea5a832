#pragma once

#include "pkg_themes/i_theme.hpp"

namespace vx {

class ThemeDefault : public ITheme {
 public:
  // The one shared instance, made on first use.
  static const ThemeDefault& instance();

  const ThemeData& light() const override { return light_; }
  const ThemeData& dark() const override { return dark_; }

 private:
  ThemeDefault();
  ThemeData light_;
  ThemeData dark_;
};

}  // namespace vx
