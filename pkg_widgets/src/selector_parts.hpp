#pragma once

#include <gtkmm/box.h>
#include <gtkmm/widget.h>

#include <functional>
#include <string>

#include "pkg_state_management/vx_context.hpp"

namespace SelectorParts {

// The bordered box: caption = label with a shown text, else hint with the label in light grey;
// the content carries the tooltip text. Drawn insensitive while `dimmed`.
Gtk::Widget* box(const VXContext& context, const std::string& label, const std::string& hint,
                 const std::string& shownText, const std::string& tooltipText, bool dimmed);

// Empties the row before it is built again; its children are deleted.
void clearRow(Gtk::Box& row);

// The folder button, insensitive unless `enabled`, with the hint as its tooltip (none while
// `picking`). A click runs `select` in a microtask: it rebuilds the row, the clicked button
// included.
Gtk::Widget* folderButton(const VXContext& context, const std::string& hint, bool enabled,
                          bool picking, std::function<void()> select);

// The kit's "Clear" text: from the texts provided above the context, else in the language of the
// default locale.
std::string clearTooltip(const VXContext& context);

// The buttons' tooltip: none while the chooser is open, so that none is left on screen over the
// form when the chooser closes.
std::function<std::string()> buttonTooltip(std::function<std::string()> tooltip, bool picking);

// Called after a build: while picking, takes down a tooltip already on screen (the one the press
// was made under), since the buttons now have none.
void hideTooltipWhilePicking(Gtk::Widget& row, bool picking);

}  // namespace SelectorParts
