#pragma once

#include <array>
#include <string>

namespace vx {

// The kit's named colour themes, in the order the theme model lists them.
enum class VXTheme { Default, Orrin, Pell, Kova, BrantMoorvat, BrantMediaManager, Smidsvelt, Tarn };

inline constexpr std::array<VXTheme, 8> kVXThemes = {
    VXTheme::Default,   VXTheme::Orrin,        VXTheme::Pell,
    VXTheme::Kova,      VXTheme::BrantMoorvat, VXTheme::BrantMediaManager,
    VXTheme::Smidsvelt, VXTheme::Tarn};

// "VXTheme." followed by the member's name.
std::string toString(VXTheme theme);

}  // namespace vx
