#pragma once

#include "vxengine/vx_plugin_registry.h"

// Made by the view for each plug-in that asks.
VxPluginRegistrar* vx_plugin_registrar_new(const gchar* name, GtkWidget* view,
                                           VxMessenger* messenger);
