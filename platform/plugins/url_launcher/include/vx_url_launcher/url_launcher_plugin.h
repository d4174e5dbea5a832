#pragma once

// The URL-launcher plug-in: opens addresses with the desktop's handler.
// Channel and methods: see vxengine/vx_channels.hpp.

#include "vxengine/vx_plugin_registry.h"

G_BEGIN_DECLS

#define VX_URL_LAUNCHER_PLUGIN_NAME "UrlLauncherPlugin"

VX_EXPORT void vx_url_launcher_plugin_register_with_registrar(VxPluginRegistrar* registrar);

G_END_DECLS
