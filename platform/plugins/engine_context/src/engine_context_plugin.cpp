/*
 * Answers getWindow with the X11 id of the window holding the view, or with null while there is
 * none. The lookup runs on each call because the window may be realised after registration.
 */
#include "vx_engine_context/engine_context_plugin.h"

#include <gdk/gdkx.h>

#include "vxengine/vx_channels.hpp"
#include "vxengine/vx_method_channel.hpp"
#include "vxengine/vx_plugin_support.hpp"

void vx_engine_context_plugin_register_with_registrar(VxPluginRegistrar* registrar) {
  GtkWidget* view = vx_plugin_registrar_get_view(registrar);
  vx::setMethodHandler(
      *vx_plugin_registrar_get_messenger(registrar), vx::channels::kEngineContext,
      [view](const vx::MethodCall& call, vx::MethodResult result) {
        if (call.method != "getWindow") {
          result.notImplemented();
          return;
        }
        GtkWindow* window = vx::windowOf(view);
        GdkWindow* gdk = window != nullptr ? gtk_widget_get_window(GTK_WIDGET(window)) : nullptr;
        // The type check keeps windows of other GDK backends, such as Wayland, from reaching the
        // X11-only call below.
        if (gdk == nullptr || !GDK_IS_X11_WINDOW(gdk)) {
          result.success(nullptr);
          return;
        }
        result.success({{"xid", static_cast<unsigned long>(gdk_x11_window_get_xid(gdk))}});
      });
}
