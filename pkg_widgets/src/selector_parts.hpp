#pragma once

#include <gtkmm/widget.h>

#include <string>

#include "pkg_state_management/vx_context.hpp"

namespace SelectorParts {

// The bordered box: caption = label with a shown text, else hint with the label in light grey;
// the content carries the tooltip text. Drawn insensitive while `dimmed`.
Gtk::Widget* box(const std::string& label, const std::string& hint, const std::string& shownText,
                 const std::string& tooltipText, bool dimmed);

// "Clear", "Wissen" in Dutch.
std::string clearTooltip();

}  // namespace SelectorParts
