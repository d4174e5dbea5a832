#pragma once

// The window-manager plug-in: title, size, decorations and visibility of the window.
// Channel and methods: see vxengine/vx_channels.hpp.

#include "vxengine/vx_plugin_registry.h"

G_BEGIN_DECLS

#define VX_WINDOW_MANAGER_PLUGIN_NAME "WindowManagerPlugin"

VX_EXPORT void vx_window_manager_plugin_register_with_registrar(VxPluginRegistrar* registrar);

G_END_DECLS
