#pragma once

#include <optional>
#include <string>

#include "pkg_state_management/vx_context.hpp"
#include "pkg_themes/theme_values.hpp"
#include "pkg_widgets/vx_rounded_border_input.hpp"

// The frame of a bordered input: its borders per state, its caption and the caption's style.
struct VXInputDecoration {
  VXOutlineBorder enabledBorder{};
  // Every other state, focused among them.
  VXOutlineBorder border{};
  std::string labelText{};
  vx::TextStyle labelStyle{};
  // Absent: the toolkit's default.
  std::optional<vx::EdgeInsets> contentPadding{};
};

// In a dark theme the focused line is near-white (0xFFFAFAFA); the caption takes the colour,
// over the theme's floating-label style or, without one, at size 14.
VXInputDecoration VXRoundedBorderInputDecoration(
    const vx::UiColor& color, const VXContext& context, const std::string& caption,
    std::optional<vx::EdgeInsets> contentPadding = std::nullopt);
