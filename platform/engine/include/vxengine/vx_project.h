#pragma once

// The engine project: where the bundle lies, the entry arguments for the application code and the
// renderer options. A GObject; the launcher releases its reference with g_object_unref once the
// view holds its own.

#include <glib-object.h>

#include "vxengine/vx_export.h"

G_BEGIN_DECLS

#define VX_TYPE_PROJECT (vx_project_get_type())
VX_EXPORT G_DECLARE_FINAL_TYPE(VxProject, vx_project, VX, PROJECT, GObject)

// A project for the bundle that holds the running program: the folder of /proc/self/exe, with the
// application library at lib/libkovaslip_app.so below it. Entry arguments start empty.
VX_EXPORT VxProject* vx_project_new(void);

// The bundle folder (absolute, symbolic links resolved). Owned by the project.
VX_EXPORT const gchar* vx_project_get_bundle_path(VxProject* project);

// The GPU renderer switch. Stored for the application to read; GTK draws either way.
VX_EXPORT void vx_project_set_gpu_renderer_enabled(VxProject* project, gboolean enabled);
VX_EXPORT gboolean vx_project_get_gpu_renderer_enabled(VxProject* project);

// Copies a null-terminated vector (null means none) as the application's entry arguments.
VX_EXPORT void vx_project_set_entry_arguments(VxProject* project, gchar** arguments);
// The stored arguments, never null (an empty vector when none were given). Owned by the project.
VX_EXPORT const gchar* const* vx_project_get_entry_arguments(VxProject* project);

G_END_DECLS
