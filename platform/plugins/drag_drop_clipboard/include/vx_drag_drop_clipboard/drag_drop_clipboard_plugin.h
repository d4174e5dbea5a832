#pragma once

// The drag-and-drop and clipboard plug-in: clipboard text.
// Channel and methods: see vxengine/vx_channels.hpp.

#include "vxengine/vx_plugin_registry.h"

G_BEGIN_DECLS

#define VX_DRAG_DROP_CLIPBOARD_PLUGIN_NAME "DragDropClipboardPlugin"

VX_EXPORT void vx_drag_drop_clipboard_plugin_register_with_registrar(VxPluginRegistrar* registrar);

G_END_DECLS
