#pragma once

#include <gtkmm/widget.h>

#include "pkg_state_management/vx_context.hpp"

// Wraps the whole application in the feedback overlay's root, themed as the application is:
// the dark-mode model's mode, a light record with the light colour theme's scheme, the standard
// dark record, drawing first, captures at 3 device pixels per logical pixel.
Gtk::Widget* wrapInFeedbackRoot(const VXContext& context, Gtk::Widget& app);
