/*
 * Converts colours between UiColor and GdkRGBA, where alpha stands last instead of first.
 */
#pragma once

#include <gdk/gdk.h>

#include "pkg_core_ui/ui_color.hpp"

namespace vx {

inline UiColor fromGdkRGBA(const GdkRGBA& c) { return UiColor{c.alpha, c.red, c.green, c.blue}; }

inline GdkRGBA toGdkRGBA(const UiColor& c) { return GdkRGBA{c.red, c.green, c.blue, c.alpha}; }

}  // namespace vx
