#pragma once

#include <utility>
#include <vector>

#include "pkg_state_management/vx_change_notifier.hpp"
#include "pkg_themes/theme_data.hpp"
#include "pkg_themes/vx_theme.hpp"

namespace vx {

// The light and dark theme data of every kit theme, and which pair the application shows. The
// current theme is fixed; nothing changes after construction, so the model never notifies.
class VXThemeModel : public VXChangeNotifier {
 public:
  struct Pair {
    const ThemeData* dark;
    const ThemeData* light;
  };

  // Builds all sixteen theme data.
  VXThemeModel();

  const ThemeData& dark() const;
  const ThemeData& light() const;
  VXTheme current() const { return current_; }
  // Every theme, in member order.
  const std::vector<std::pair<VXTheme, Pair>>& themes() const { return themes_; }

 private:
  std::vector<std::pair<VXTheme, Pair>> themes_;
  VXTheme current_ = VXTheme::BrantMoorvat;
};

}  // namespace vx
