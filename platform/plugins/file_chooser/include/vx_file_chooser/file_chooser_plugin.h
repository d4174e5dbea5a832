#pragma once

// The file-chooser plug-in: native open-file and choose-folder dialogs.
// Channel and methods: see vxengine/vx_channels.hpp.

#include "vxengine/vx_plugin_registry.h"

G_BEGIN_DECLS

#define VX_FILE_CHOOSER_PLUGIN_NAME "FileChooserPlugin"

VX_EXPORT void vx_file_chooser_plugin_register_with_registrar(VxPluginRegistrar* registrar);

G_END_DECLS
