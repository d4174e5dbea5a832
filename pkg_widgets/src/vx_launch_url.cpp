/*
 * Opens a URL through GTK, or passes it to a substitute opener if one is set. A failure is logged
 * and not reported to the caller.
 */
#include "pkg_widgets/vx_launch_url.hpp"

#include <gtkmm/window.h>

#include "pkg_core/logger.hpp"

namespace VXLaunchUrl {

namespace {

Opener& testOpener() {
  // Each thread has its own opener; setting an empty one brings back the real launch.
  thread_local Opener opener;
  return opener;
}

}  // namespace

void launch(Gtk::Widget& from, const std::string& url) {
  if (testOpener()) {
    testOpener()(url);
    return;
  }
  GError* error = nullptr;
  GtkWidget* top = gtk_widget_get_toplevel(from.gobj());
  // GTK accepts a null parent, so a widget outside a window can launch too.
  GtkWindow* window = GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
  if (!gtk_show_uri_on_window(window, url.c_str(), GDK_CURRENT_TIME, &error)) {
    vx::Logger::get("VXLaunchUrl").warning(url + ": " + (error ? error->message : "not opened"));
    if (error) g_error_free(error);
  }
}

void setOpenerForTesting(Opener opener) { testOpener() = std::move(opener); }

}  // namespace VXLaunchUrl
