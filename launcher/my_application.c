/*
 * Defines the GTK application that opens a window around a VxView and keeps that window hidden
 * until the view reports its first frame. The command line handler stores the arguments, registers
 * the application and activates it. Activation then builds the window, hands the stored arguments
 * to the project, makes the view from it and registers the plugins on the view. The view's
 * "first-frame" signal ends the sequence by showing the top-level window. The stored arguments
 * live in the application object until it is disposed.
 */
#include "my_application.h"

#include "vx_drag_drop_clipboard/drag_drop_clipboard_plugin.h"
#include "vx_engine_context/engine_context_plugin.h"
#include "vx_file_chooser/file_chooser_plugin.h"
#include "vx_open_file/open_file_plugin.h"
#include "vx_screen_retriever/screen_retriever_plugin.h"
#include "vx_url_launcher/url_launcher_plugin.h"
#include "vx_window_manager/window_manager_plugin.h"
#include "vxengine/vx_view.h"

#define APPLICATION_ID "com.vx.kovaslip"

struct _MyApplication {
  GtkApplication parent_instance;
  // Owned NULL-terminated copy. It has to be filled before activation, which passes it to the
  // project.
  char** entry_arguments;
};

G_DEFINE_TYPE(MyApplication, my_application, GTK_TYPE_APPLICATION)

static void first_frame_cb(MyApplication* self, VxView* view) {
  (void)self;
  // The window is found through the view, so no pointer to it has to be kept between activation
  // and the first frame.
  gtk_widget_show(gtk_widget_get_toplevel(GTK_WIDGET(view)));
}

static void register_plugins(VxPluginRegistry* registry) {
  g_autoptr(VxPluginRegistrar) file_chooser =
      vx_plugin_registry_get_registrar_for_plugin(registry, VX_FILE_CHOOSER_PLUGIN_NAME);
  vx_file_chooser_plugin_register_with_registrar(file_chooser);
  g_autoptr(VxPluginRegistrar) engine_context =
      vx_plugin_registry_get_registrar_for_plugin(registry, VX_ENGINE_CONTEXT_PLUGIN_NAME);
  vx_engine_context_plugin_register_with_registrar(engine_context);
  g_autoptr(VxPluginRegistrar) open_file =
      vx_plugin_registry_get_registrar_for_plugin(registry, VX_OPEN_FILE_PLUGIN_NAME);
  vx_open_file_plugin_register_with_registrar(open_file);
  g_autoptr(VxPluginRegistrar) screen_retriever =
      vx_plugin_registry_get_registrar_for_plugin(registry, VX_SCREEN_RETRIEVER_PLUGIN_NAME);
  vx_screen_retriever_plugin_register_with_registrar(screen_retriever);
  g_autoptr(VxPluginRegistrar) drag_drop_clipboard =
      vx_plugin_registry_get_registrar_for_plugin(registry, VX_DRAG_DROP_CLIPBOARD_PLUGIN_NAME);
  vx_drag_drop_clipboard_plugin_register_with_registrar(drag_drop_clipboard);
  g_autoptr(VxPluginRegistrar) url_launcher =
      vx_plugin_registry_get_registrar_for_plugin(registry, VX_URL_LAUNCHER_PLUGIN_NAME);
  vx_url_launcher_plugin_register_with_registrar(url_launcher);
  g_autoptr(VxPluginRegistrar) window_manager =
      vx_plugin_registry_get_registrar_for_plugin(registry, VX_WINDOW_MANAGER_PLUGIN_NAME);
  vx_window_manager_plugin_register_with_registrar(window_manager);
  // The automatic references go in reverse order of declaration: the window manager's first,
  // the file chooser's last.
}

static void my_application_activate(GApplication* application) {
  MyApplication* self = MY_APPLICATION(application);
  GtkWindow* window = GTK_WINDOW(gtk_application_window_new(GTK_APPLICATION(application)));
  gtk_window_set_title(window, "kovaslip");
  gtk_window_set_default_size(window, 1280, 720);

  g_autoptr(VxProject) project = vx_project_new();
  vx_project_set_gpu_renderer_enabled(project, FALSE);
  vx_project_set_entry_arguments(project, self->entry_arguments);

  VxView* view = vx_view_new(project);
  GdkRGBA background_color;
  gdk_rgba_parse(&background_color, "#000000");
  vx_view_set_background_color(view, &background_color);
  // This marks only the view as visible. The window around it is still hidden, so nothing appears
  // on the screen yet.
  gtk_widget_show(GTK_WIDGET(view));
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

  // Swapped, so the handler receives self first and the view second, as first_frame_cb declares
  // them. Connected before the view is realized, so that a frame announced from then on finds its
  // handler.
  g_signal_connect_swapped(view, "first-frame", G_CALLBACK(first_frame_cb), self);
  // Realizing creates the GDK windows without mapping them, and it realizes the parents too. The
  // view must therefore already be inside the window.
  gtk_widget_realize(GTK_WIDGET(view));

  register_plugins(VX_PLUGIN_REGISTRY(view));

  gtk_widget_grab_focus(GTK_WIDGET(view));
}

// Takes the place of GApplication's own command line handling: no option is parsed here, and TRUE
// tells GIO that the work is done and exit_status counts. With kovaslip a b the stored copy is {a,
// b}. An entirely empty vector is copied as it is, because skipping an element would step past its
// terminating NULL.
static gboolean my_application_local_command_line(GApplication* application, gchar*** arguments,
                                                  int* exit_status) {
  MyApplication* self = MY_APPLICATION(application);
  // The engine gets the arguments after the program name.
  self->entry_arguments = g_strdupv((*arguments)[0] != NULL ? *arguments + 1 : *arguments);

  g_autoptr(GError) error = NULL;
  // Registration emits startup, which has to come before activation. If it fails, the process ends
  // with status 1 and no window is built.
  if (!g_application_register(application, NULL, &error)) {
    g_warning("Failed to register: %s", error->message);
    *exit_status = 1;
    return TRUE;
  }

  g_application_activate(application);
  *exit_status = 0;

  return TRUE;
}

static void my_application_startup(GApplication* application) {
  // GtkApplication initialises GTK in its startup, so without this call no widget could be created
  // in activate.
  G_APPLICATION_CLASS(my_application_parent_class)->startup(application);
}

static void my_application_shutdown(GApplication* application) {
  G_APPLICATION_CLASS(my_application_parent_class)->shutdown(application);
}

static void my_application_dispose(GObject* object) {
  MyApplication* self = MY_APPLICATION(object);
  // GObject may run dispose more than once. Clearing the pointer makes a second run free nothing.
  g_clear_pointer(&self->entry_arguments, g_strfreev);
  G_OBJECT_CLASS(my_application_parent_class)->dispose(object);
}

static void my_application_class_init(MyApplicationClass* klass) {
  G_APPLICATION_CLASS(klass)->activate = my_application_activate;
  G_APPLICATION_CLASS(klass)->local_command_line = my_application_local_command_line;
  G_APPLICATION_CLASS(klass)->startup = my_application_startup;
  G_APPLICATION_CLASS(klass)->shutdown = my_application_shutdown;
  G_OBJECT_CLASS(klass)->dispose = my_application_dispose;
}

static void my_application_init(MyApplication* self) { (void)self; }

MyApplication* my_application_new(void) {
  g_set_prgname(APPLICATION_ID);
  // Non-unique: a second start activates itself in its own process instead of passing the
  // activation to the one already running.
  return MY_APPLICATION(g_object_new(my_application_get_type(), "application-id", APPLICATION_ID,
                                     "flags", G_APPLICATION_NON_UNIQUE, NULL));
}
