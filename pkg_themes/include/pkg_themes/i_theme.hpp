#pragma once

#include "pkg_themes/theme_data.hpp"

namespace vx {

// A theme of the kit: one light and one dark theme data.
class ITheme {
 public:
  virtual ~ITheme() = default;
  virtual const ThemeData& light() const = 0;
  virtual const ThemeData& dark() const = 0;
};

}  // namespace vx
