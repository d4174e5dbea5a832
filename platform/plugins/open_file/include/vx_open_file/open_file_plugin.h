#pragma once

// The open-file plug-in: the files the program was asked to open.
// Channel and methods: see vxengine/vx_channels.hpp.

#include "vxengine/vx_plugin_registry.h"

G_BEGIN_DECLS

#define VX_OPEN_FILE_PLUGIN_NAME "OpenFilePlugin"

VX_EXPORT void vx_open_file_plugin_register_with_registrar(VxPluginRegistrar* registrar);

G_END_DECLS
