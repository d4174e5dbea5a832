#pragma once

// The screen-retriever plug-in: the primary monitor's geometry.
// Channel and methods: see vxengine/vx_channels.hpp.

#include "vxengine/vx_plugin_registry.h"

G_BEGIN_DECLS

#define VX_SCREEN_RETRIEVER_PLUGIN_NAME "ScreenRetrieverPlugin"

VX_EXPORT void vx_screen_retriever_plugin_register_with_registrar(VxPluginRegistrar* registrar);

G_END_DECLS
