#pragma once

#include <gtkmm/box.h>
#include <gtkmm/widget.h>

#include <functional>
#include <string>

#include "pkg_state_management/vx_context.hpp"

namespace SelectorParts {

// The bordered box: caption = label with a shown text, else hint with the label in light grey;
// the content carries the tooltip text. Drawn insensitive while `dimmed`.
Gtk::Widget* box(const VXContext& context, const std::string& label, const std::string& hint, const std::string& shownText,
                 const std::string& tooltipText, bool dimmed);

// Empties the row before it is built again; its children are deleted.
void clearRow(Gtk::Box& row);

// The folder button, insensitive unless `enabled`, with the hint as its tooltip. A click runs
// `select` in a microtask: it rebuilds the row, the clicked button included.
Gtk::Widget* folderButton(const VXContext& context, const std::string& hint, bool enabled,
                          std::function<void()> select);

// The kit's "Clear" text: from the texts provided above the context, else in the language of the
// default locale.
std::string clearTooltip(const VXContext& context);

}  // namespace SelectorParts
