#pragma once

// The engine view: a focusable GTK widget that paints its background colour, loads and shows the
// application code, offers the plug-in registry and owns the messenger.
//
// Signal "first-frame" (no arguments): emitted once, after the application's first root widget
// (or, when the application could not start, the error text) is in the view. The launcher shows
// the window only then.
//
// When the view is realised it schedules, on the main loop, the start of the application:
// dlopen of <bundle>/lib/libkovaslip_app.so, a check of vx_app_abi_version() against
// VX_APP_ABI_VERSION, then vx_app_main(engine) (see vx_engine.hpp). Because the start waits for
// the main loop, plug-ins registered right after the realisation are in place before it runs.
// Any failure puts the error text into the view, writes it to standard error and still emits
// "first-frame".

#include <gtk/gtk.h>

#include "vxengine/vx_plugin_registry.h"
#include "vxengine/vx_project.h"

G_BEGIN_DECLS

#define VX_TYPE_VIEW (vx_view_get_type())
VX_EXPORT G_DECLARE_FINAL_TYPE(VxView, vx_view, VX, VIEW, GtkEventBox)

// A view for the project; the view keeps its own reference to the project.
VX_EXPORT VxView* vx_view_new(VxProject* project);

VX_EXPORT VxProject* vx_view_get_project(VxView* view);

// The colour painted behind the application's widgets (transparent until set).
VX_EXPORT void vx_view_set_background_color(VxView* view, const GdkRGBA* color);

// The messenger of this view (owned by the view). See vx_messenger.hpp for the C++ side.
VX_EXPORT VxMessenger* vx_view_get_messenger(VxView* view);

G_END_DECLS
