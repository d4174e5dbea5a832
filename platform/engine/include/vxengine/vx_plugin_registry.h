#pragma once

// The plug-in registry (implemented by the view) and the registrar it hands each plug-in.
//
// A plug-in is a shared library with one C entry point,
//   void vx_<name>_plugin_register_with_registrar(VxPluginRegistrar* registrar);
// which sets handlers on its channels of the registrar's messenger. The registrar is a GObject the
// caller releases with g_object_unref after the registration returned; the plug-in keeps a
// reference if it needs the registrar later.

#include <gtk/gtk.h>

#include "vxengine/vx_export.h"

G_BEGIN_DECLS

// The messenger is a C++ object (vx_messenger.hpp); C code only passes it on.
typedef struct VxMessenger VxMessenger;

#define VX_TYPE_PLUGIN_REGISTRAR (vx_plugin_registrar_get_type())
VX_EXPORT G_DECLARE_FINAL_TYPE(VxPluginRegistrar, vx_plugin_registrar, VX, PLUGIN_REGISTRAR,
                               GObject)

#define VX_TYPE_PLUGIN_REGISTRY (vx_plugin_registry_get_type())
VX_EXPORT G_DECLARE_INTERFACE(VxPluginRegistry, vx_plugin_registry, VX, PLUGIN_REGISTRY, GObject)

struct _VxPluginRegistryInterface {
  GTypeInterface parent_iface;
  VxPluginRegistrar* (*get_registrar_for_plugin)(VxPluginRegistry* registry, const gchar* name);
};

// A new registrar (transfer full) for the plug-in registered under `name`.
VX_EXPORT VxPluginRegistrar* vx_plugin_registry_get_registrar_for_plugin(VxPluginRegistry* registry,
                                                                         const gchar* name);

// The plug-in's registration name.
VX_EXPORT const gchar* vx_plugin_registrar_get_name(VxPluginRegistrar* registrar);
// The view the plug-in serves (transfer none); its top-level is the program's window.
VX_EXPORT GtkWidget* vx_plugin_registrar_get_view(VxPluginRegistrar* registrar);
// The view's messenger (transfer none); lives as long as the view.
VX_EXPORT VxMessenger* vx_plugin_registrar_get_messenger(VxPluginRegistrar* registrar);

G_END_DECLS
