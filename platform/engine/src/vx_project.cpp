/*
 * Holds the launch settings that a view and its engine read: the program's folder, the entry
 * arguments and the GPU renderer switch. The object owns its strings, and the getters lend them
 * out without copying. The stored argument array may be empty but is not null, so readers can walk
 * it to its terminator.
 */
#include "vxengine/vx_project.h"

#include <string>

struct _VxProject {
  GObject parent_instance;
  gchar* bundle_path;
  // Ends with a null pointer, as g_strfreev and g_strdupv need.
  gchar** entry_arguments;
  gboolean gpu_renderer_enabled;
};

G_DEFINE_TYPE(VxProject, vx_project, G_TYPE_OBJECT)

static void vx_project_finalize(GObject* object) {
  VxProject* self = VX_PROJECT(object);
  g_free(self->bundle_path);
  g_strfreev(self->entry_arguments);
  G_OBJECT_CLASS(vx_project_parent_class)->finalize(object);
}

static void vx_project_class_init(VxProjectClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = vx_project_finalize;
}

static void vx_project_init(VxProject* self) {
  // One zeroed slot is just the terminator, which makes an empty list.
  self->entry_arguments = g_new0(gchar*, 1);
  self->gpu_renderer_enabled = TRUE;
}

VxProject* vx_project_new(void) {
  VxProject* self = VX_PROJECT(g_object_new(VX_TYPE_PROJECT, nullptr));
  // The bundle is wherever the program really lies, whatever link it was started through.
  g_autofree gchar* exe = g_file_read_link("/proc/self/exe", nullptr);
  // A program at /opt/demo/run gives /opt/demo; if the link cannot be read, the current directory
  // is used.
  self->bundle_path = exe != nullptr ? g_path_get_dirname(exe) : g_get_current_dir();
  return self;
}

const gchar* vx_project_get_bundle_path(VxProject* project) {
  g_return_val_if_fail(VX_IS_PROJECT(project), nullptr);
  return project->bundle_path;
}

void vx_project_set_gpu_renderer_enabled(VxProject* project, gboolean enabled) {
  g_return_if_fail(VX_IS_PROJECT(project));
  project->gpu_renderer_enabled = enabled;
}

gboolean vx_project_get_gpu_renderer_enabled(VxProject* project) {
  g_return_val_if_fail(VX_IS_PROJECT(project), FALSE);
  return project->gpu_renderer_enabled;
}

void vx_project_set_entry_arguments(VxProject* project, gchar** arguments) {
  g_return_if_fail(VX_IS_PROJECT(project));
  // Ends the life of an array the getter lent out earlier.
  g_strfreev(project->entry_arguments);
  // Copied, so the caller keeps its own array; null means no arguments.
  project->entry_arguments = arguments != nullptr ? g_strdupv(arguments) : g_new0(gchar*, 1);
}

const gchar* const* vx_project_get_entry_arguments(VxProject* project) {
  g_return_val_if_fail(VX_IS_PROJECT(project), nullptr);
  return project->entry_arguments;
}
