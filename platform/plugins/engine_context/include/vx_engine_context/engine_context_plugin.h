#pragma once

// The engine-context plug-in: tells the application its window.
// Channel and methods: see vxengine/vx_channels.hpp.

#include "vxengine/vx_plugin_registry.h"

G_BEGIN_DECLS

#define VX_ENGINE_CONTEXT_PLUGIN_NAME "EngineContextPlugin"

VX_EXPORT void vx_engine_context_plugin_register_with_registrar(VxPluginRegistrar* registrar);

G_END_DECLS
