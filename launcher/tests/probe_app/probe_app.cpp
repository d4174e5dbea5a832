// A stand-in application library for the launcher's tests. It reports on standard output what
// it sees (entry arguments, when the window is mapped relative to "first-frame", the window's
// size and the colour behind its widgets), then closes the window so the program ends.
// KVPROBE_MODE=throw makes its entry throw; KVPROBE_MODE=wrong-abi claims another ABI version.
// KVPROBE_RELEASE=<file>: keep the window open until that file exists.
// KVPROBE_PNG=<file>: save the mapped window's picture there.
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "vxengine/vx_engine.hpp"

namespace {

GtkWidget* toplevel = nullptr;
bool firstFrameSeen = false;

bool mode(const char* name) {
  const char* m = std::getenv("KVPROBE_MODE");
  return m != nullptr && std::strcmp(m, name) == 0;
}

void report(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

gboolean onFirstFrame(GSignalInvocationHint*, guint, const GValue*, gpointer) {
  // Emission hooks run before the handlers, so before the launcher's handler shows the window.
  firstFrameSeen = true;
  report(std::string("first-frame mapped=") + (gtk_widget_get_mapped(toplevel) ? "1" : "0"));
  return FALSE;
}

gboolean closeWhenReleased(gpointer) {
  const char* release = std::getenv("KVPROBE_RELEASE");
  if (release != nullptr && !g_file_test(release, G_FILE_TEST_EXISTS)) return G_SOURCE_CONTINUE;
  gtk_widget_destroy(toplevel);
  return G_SOURCE_REMOVE;
}

gboolean inspect(gpointer) {
  GdkWindow* window = gtk_widget_get_window(toplevel);
  int width = gdk_window_get_width(window);
  int height = gdk_window_get_height(window);
  report("mapped " + std::to_string(width) + "x" + std::to_string(height) +
         " after-first-frame=" + (firstFrameSeen ? "1" : "0"));
  GdkPixbuf* picture = gdk_pixbuf_get_from_window(window, 0, 0, width, height);
  if (picture != nullptr) {
    const guchar* p = gdk_pixbuf_get_pixels(picture) + 5 * gdk_pixbuf_get_rowstride(picture) +
                      5 * gdk_pixbuf_get_n_channels(picture);
    char corner[16];
    std::snprintf(corner, sizeof corner, "#%02X%02X%02X", p[0], p[1], p[2]);
    report(std::string("corner ") + corner);
    if (const char* png = std::getenv("KVPROBE_PNG"))
      gdk_pixbuf_save(picture, png, "png", nullptr, nullptr);
    g_object_unref(picture);
  }
  g_timeout_add(50, closeWhenReleased, nullptr);
  return G_SOURCE_REMOVE;
}

gboolean onMapEvent(GtkWidget*, GdkEvent*, gpointer) {
  // Give the window time to draw before it is looked at.
  g_timeout_add(300, inspect, nullptr);
  return FALSE;
}

}  // namespace

extern "C" VX_EXPORT int vx_app_abi_version() {
  return mode("wrong-abi") ? VX_APP_ABI_VERSION + 1 : VX_APP_ABI_VERSION;
}

extern "C" VX_EXPORT GtkWidget* vx_app_main(VxEngine* engine) {
  if (mode("throw")) throw std::runtime_error("probe entry failed on purpose");
  toplevel = gtk_widget_get_toplevel(engine->view());
  nlohmann::json args = engine->entryArguments();
  report("args " + args.dump());
  report(std::string("entry mapped=") + (gtk_widget_get_mapped(toplevel) ? "1" : "0"));
  g_signal_add_emission_hook(g_signal_lookup("first-frame", VX_TYPE_VIEW), 0, onFirstFrame, nullptr,
                             nullptr);
  g_signal_connect(toplevel, "map-event", G_CALLBACK(onMapEvent), nullptr);
  // Small and centred: the corners show the view's background.
  GtkWidget* label = gtk_label_new("probe");
  gtk_widget_set_halign(label, GTK_ALIGN_CENTER);
  gtk_widget_set_valign(label, GTK_ALIGN_CENTER);
  gtk_widget_show(label);
  return label;
}
