/*
 * A GTK widget that hosts the application: it paints a background and holds the root widget that
 * the application library returns. Realizing it for the first time queues start_application on the
 * main loop, which loads the library, puts its root or an error text into the view and queues the
 * first-frame signal. The view owns the messenger and the engine and holds a reference to the
 * project. It is also the plug-in registry and gives each registrar itself and its messenger.
 */
#include "vxengine/vx_view.h"

#include <exception>
#include <memory>
#include <string>

#include "app_library.hpp"
#include "plugin_registrar_private.h"
#include "vxengine/vx_engine.hpp"
#include "vxengine/vx_messenger.hpp"

struct _VxView {
  GtkEventBox parent_instance;
  VxProject* project;
  GdkRGBA background;
  VxMessenger* messenger;
  VxEngine* engine;
  // Set on the first realize and not reset, so a view that is unrealized and realized again does
  // not start the application twice.
  gboolean start_scheduled;
};

enum { SIGNAL_FIRST_FRAME, N_SIGNALS };
static guint signals[N_SIGNALS];

static void vx_view_registry_iface_init(VxPluginRegistryInterface* iface);

G_DEFINE_TYPE_WITH_CODE(VxView, vx_view, GTK_TYPE_EVENT_BOX,
                        G_IMPLEMENT_INTERFACE(VX_TYPE_PLUGIN_REGISTRY, vx_view_registry_iface_init))

static VxPluginRegistrar* vx_view_get_registrar_for_plugin(VxPluginRegistry* registry,
                                                           const gchar* name) {
  VxView* self = VX_VIEW(registry);
  return vx_plugin_registrar_new(name, GTK_WIDGET(self), self->messenger);
}

static void vx_view_registry_iface_init(VxPluginRegistryInterface* iface) {
  iface->get_registrar_for_plugin = vx_view_get_registrar_for_plugin;
}

static GtkWidget* error_widget(const std::string& text) {
  // A failure text may contain < or &, which would break the markup it is placed in.
  g_autofree gchar* escaped = g_markup_escape_text(text.c_str(), -1);
  g_autofree gchar* markup = g_strdup_printf(
      "<span foreground=\"#FFFFFF\" background=\"#B00020\"> The application could not start "
      "</span>\n\n<span foreground=\"#FFFFFF\">%s</span>",
      escaped);
  GtkWidget* label = gtk_label_new(nullptr);
  gtk_label_set_markup(GTK_LABEL(label), markup);
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_selectable(GTK_LABEL(label), TRUE);
  gtk_widget_set_margin_start(label, 32);
  gtk_widget_set_margin_end(label, 32);
  return label;
}

static gboolean emit_first_frame(gpointer data) {
  g_signal_emit(VX_VIEW(data), signals[SIGNAL_FIRST_FRAME], 0);
  return G_SOURCE_REMOVE;
}

// No exception may leave this function, since it is called from GLib's C code; hence the catch-all
// after the typed catch.
static gboolean start_application(gpointer data) {
  VxView* self = VX_VIEW(data);
  std::string path =
      std::string(vx_project_get_bundle_path(self->project)) + "/lib/libkovaslip_app.so";
  // Still null after the try block only if start threw, because start itself rejects a null root.
  GtkWidget* root = nullptr;
  std::string failure;
  try {
    root = AppLibrary::start(path, *self->engine);
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "The application's entry threw an unknown exception";
  }
  if (root == nullptr) {
    // Never a hidden window with a lingering process: say what went wrong where it is seen.
    g_printerr("vxengine: the application could not start: %s\n", failure.c_str());
    root = error_widget(failure);
  }
  // A GtkBin holds one child at most, so an earlier one has to go before the root is added.
  GtkWidget* old = gtk_bin_get_child(GTK_BIN(self));
  if (old != nullptr) gtk_container_remove(GTK_CONTAINER(self), old);
  gtk_container_add(GTK_CONTAINER(self), root);
  // Shows the root alone; showing the widgets inside it is up to the application.
  gtk_widget_show(root);
  // The idle priority lets layout and drawing work that is ready go first. This is queued after a
  // failed start too, so a listener that waits for the signal also hears of the error text. The
  // extra reference keeps the view alive until the callback has run.
  g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, emit_first_frame, g_object_ref(self), g_object_unref);
  return G_SOURCE_REMOVE;
}

static void vx_view_realize(GtkWidget* widget) {
  GTK_WIDGET_CLASS(vx_view_parent_class)->realize(widget);
  VxView* self = VX_VIEW(widget);
  if (!self->start_scheduled) {
    self->start_scheduled = TRUE;
    // Deferred so that application code runs from the main loop and not inside the realize call.
    // The view is kept alive by a reference until then.
    g_idle_add_full(G_PRIORITY_DEFAULT, start_application, g_object_ref(self), g_object_unref);
  }
}

static gboolean vx_view_draw(GtkWidget* widget, cairo_t* cr) {
  VxView* self = VX_VIEW(widget);
  gdk_cairo_set_source_rgba(cr, &self->background);
  // Painted before chaining up, so that the children are drawn on top.
  cairo_paint(cr);
  return GTK_WIDGET_CLASS(vx_view_parent_class)->draw(widget, cr);
}

static void vx_view_finalize(GObject* object) {
  VxView* self = VX_VIEW(object);
  // The engine reaches the messenger and the project through this view, so it is deleted before
  // both.
  delete self->engine;
  delete self->messenger;
  g_clear_object(&self->project);
  G_OBJECT_CLASS(vx_view_parent_class)->finalize(object);
}

static void vx_view_class_init(VxViewClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = vx_view_finalize;
  GTK_WIDGET_CLASS(klass)->realize = vx_view_realize;
  GTK_WIDGET_CLASS(klass)->draw = vx_view_draw;
  signals[SIGNAL_FIRST_FRAME] =
      g_signal_new("first-frame", G_TYPE_FROM_CLASS(klass), G_SIGNAL_RUN_LAST, 0, nullptr, nullptr,
                   nullptr, G_TYPE_NONE, 0);
}

static void vx_view_init(VxView* self) {
  // Fully transparent, so painting it changes nothing until a colour is set.
  self->background = GdkRGBA{0, 0, 0, 0};
  self->messenger = new VxMessenger();
  gtk_widget_set_can_focus(GTK_WIDGET(self), TRUE);
  // Stops GtkEventBox from drawing the theme background over the colour that vx_view_draw has
  // painted.
  gtk_widget_set_app_paintable(GTK_WIDGET(self), TRUE);
}

VxView* vx_view_new(VxProject* project) {
  g_return_val_if_fail(VX_IS_PROJECT(project), nullptr);
  VxView* self = VX_VIEW(g_object_new(VX_TYPE_VIEW, nullptr));
  // Has to be set before the engine is made, whose constructor reads the entry arguments from the
  // project. For the same reason the arguments must be set on the project before the view is
  // created.
  self->project = VX_PROJECT(g_object_ref(project));
  self->engine = new VxEngine(self);
  return self;
}

VxProject* vx_view_get_project(VxView* view) {
  g_return_val_if_fail(VX_IS_VIEW(view), nullptr);
  return view->project;
}

void vx_view_set_background_color(VxView* view, const GdkRGBA* color) {
  g_return_if_fail(VX_IS_VIEW(view) && color != nullptr);
  view->background = *color;
  // Without a queued redraw the new colour would show only when something else caused one.
  gtk_widget_queue_draw(GTK_WIDGET(view));
}

VxMessenger* vx_view_get_messenger(VxView* view) {
  g_return_val_if_fail(VX_IS_VIEW(view), nullptr);
  return view->messenger;
}
