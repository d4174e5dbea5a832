/*
 * Defines the interface through which a plug-in gets its registrar, and the registrar itself,
 * which bundles a name, a view and a messenger. A request goes through the interface table to the
 * implementing view, which calls vx_plugin_registrar_new. The registrar owns only its name: it
 * watches the view through a weak pointer and borrows the messenger.
 */
#include "vxengine/vx_plugin_registry.h"

#include "plugin_registrar_private.h"

G_DEFINE_INTERFACE(VxPluginRegistry, vx_plugin_registry, G_TYPE_OBJECT)

static void vx_plugin_registry_default_init(VxPluginRegistryInterface*) {}

// With the view's implementation the caller gets a new reference and has to release it.
VxPluginRegistrar* vx_plugin_registry_get_registrar_for_plugin(VxPluginRegistry* registry,
                                                               const gchar* name) {
  g_return_val_if_fail(VX_IS_PLUGIN_REGISTRY(registry), nullptr);
  return VX_PLUGIN_REGISTRY_GET_IFACE(registry)->get_registrar_for_plugin(registry, name);
}

struct _VxPluginRegistrar {
  GObject parent_instance;
  gchar* name;
  GtkWidget* view;  // weak: the view owns the registry the registrar came from
  // Borrowed from the view, which deletes it when finalized; not to be used after that.
  VxMessenger* messenger;
};

G_DEFINE_TYPE(VxPluginRegistrar, vx_plugin_registrar, G_TYPE_OBJECT)

static void vx_plugin_registrar_dispose(GObject* object) {
  VxPluginRegistrar* self = VX_PLUGIN_REGISTRAR(object);
  // Null if the view went first or dispose has already run, as GObject may run it more than once.
  // The weak pointer must be removed while the view lives, or GObject would later write null into
  // a freed registrar.
  if (self->view != nullptr) {
    g_object_remove_weak_pointer(G_OBJECT(self->view), reinterpret_cast<gpointer*>(&self->view));
    self->view = nullptr;
  }
  G_OBJECT_CLASS(vx_plugin_registrar_parent_class)->dispose(object);
}

static void vx_plugin_registrar_finalize(GObject* object) {
  // Freed here and not in dispose, so the name stays readable until the very end.
  g_free(VX_PLUGIN_REGISTRAR(object)->name);
  G_OBJECT_CLASS(vx_plugin_registrar_parent_class)->finalize(object);
}

static void vx_plugin_registrar_class_init(VxPluginRegistrarClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = vx_plugin_registrar_dispose;
  G_OBJECT_CLASS(klass)->finalize = vx_plugin_registrar_finalize;
}

static void vx_plugin_registrar_init(VxPluginRegistrar*) {}

VxPluginRegistrar* vx_plugin_registrar_new(const gchar* name, GtkWidget* view,
                                           VxMessenger* messenger) {
  auto* self = VX_PLUGIN_REGISTRAR(g_object_new(VX_TYPE_PLUGIN_REGISTRAR, nullptr));
  self->name = g_strdup(name);
  self->view = view;
  // Registers the address of the field itself, which GObject sets to null when the view goes away.
  g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&self->view));
  self->messenger = messenger;
  return self;
}

const gchar* vx_plugin_registrar_get_name(VxPluginRegistrar* registrar) {
  g_return_val_if_fail(VX_IS_PLUGIN_REGISTRAR(registrar), nullptr);
  return registrar->name;
}

// Gives null once the view is gone. The caller gets no reference of its own.
GtkWidget* vx_plugin_registrar_get_view(VxPluginRegistrar* registrar) {
  g_return_val_if_fail(VX_IS_PLUGIN_REGISTRAR(registrar), nullptr);
  return registrar->view;
}

VxMessenger* vx_plugin_registrar_get_messenger(VxPluginRegistrar* registrar) {
  g_return_val_if_fail(VX_IS_PLUGIN_REGISTRAR(registrar), nullptr);
  return registrar->messenger;
}
