/*
 * Opens an address through GTK on behalf of the application and reports whether that worked. The
 * handler keeps the view and looks up its window at each call, to serve as the parent of the
 * request.
 */
#include "vx_url_launcher/url_launcher_plugin.h"

#include "vxengine/vx_channels.hpp"
#include "vxengine/vx_method_channel.hpp"
#include "vxengine/vx_plugin_support.hpp"

void vx_url_launcher_plugin_register_with_registrar(VxPluginRegistrar* registrar) {
  GtkWidget* view = vx_plugin_registrar_get_view(registrar);
  vx::setMethodHandler(
      *vx_plugin_registrar_get_messenger(registrar), vx::channels::kUrlLauncher,
      [view](const vx::MethodCall& call, vx::MethodResult result) {
        if (call.method != "launch") {
          result.notImplemented();
          return;
        }
        std::optional<std::string> url = vx::tryString(call.args, "url");
        // A missing address and an empty one get the same refusal, before GTK is asked.
        if (!url || url->empty()) {
          result.error("bad_arguments", "launch needs the argument \"url\"");
          return;
        }
        // GTK fills this in only when it returns FALSE, so the message is read in that branch
        // alone; g_autoptr frees it.
        g_autoptr(GError) error = nullptr;
        if (gtk_show_uri_on_window(vx::windowOf(view), url->c_str(), GDK_CURRENT_TIME, &error))
          result.success(true);
        else
          result.error("launch_failed", std::string("Cannot open ") + *url + ": " + error->message);
      });
}
