#pragma once

#include "pkg_state_management/vx_context.hpp"
#include "pkg_themes/theme_data.hpp"

namespace vx {

// The theme data the controls build with: the ThemeData provided above the context, or the
// toolkit's standard light theme when none is.
namespace Theme {

const ThemeData& of(const VXContext& context);

}  // namespace Theme

}  // namespace vx
