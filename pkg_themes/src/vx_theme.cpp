/*
 * Turns each listed theme value into a fixed text made of the enum's name and the value's name.
 */
#include "pkg_themes/vx_theme.hpp"

namespace vx {

std::string toString(VXTheme theme) {
  switch (theme) {
    case VXTheme::Default:
      return "VXTheme.Default";
    case VXTheme::Orrin:
      return "VXTheme.Orrin";
    case VXTheme::Pell:
      return "VXTheme.Pell";
    case VXTheme::Kova:
      return "VXTheme.Kova";
    case VXTheme::BrantMoorvat:
      return "VXTheme.BrantMoorvat";
    case VXTheme::BrantMediaManager:
      return "VXTheme.BrantMediaManager";
    case VXTheme::Smidsvelt:
      return "VXTheme.Smidsvelt";
    case VXTheme::Tarn:
      return "VXTheme.Tarn";
  }
  // Reached only by a value that matches no case, such as an integer cast to the enum.
  return "VXTheme.Default";
}

}  // namespace vx
