/*
 * Answers a single method with the primary monitor's position, size, work area and scale.
 * Registration only installs the handler; the monitor is looked up afresh at each call, so a reply
 * describes the monitors connected at that moment.
 */
#include "vx_screen_retriever/screen_retriever_plugin.h"

#include "vxengine/vx_channels.hpp"
#include "vxengine/vx_method_channel.hpp"

void vx_screen_retriever_plugin_register_with_registrar(VxPluginRegistrar* registrar) {
  vx::setMethodHandler(
      *vx_plugin_registrar_get_messenger(registrar), vx::channels::kScreenRetriever,
      [](const vx::MethodCall& call, vx::MethodResult result) {
        if (call.method != "getPrimaryDisplay") {
          result.notImplemented();
          return;
        }
        GdkDisplay* display = gdk_display_get_default();
        GdkMonitor* monitor =
            display != nullptr ? gdk_display_get_primary_monitor(display) : nullptr;
        // GDK can report no primary monitor although monitors exist, so the first one stands in
        // for it.
        if (monitor == nullptr && display != nullptr) monitor = gdk_display_get_monitor(display, 0);
        if (monitor == nullptr) {
          result.error("no_display", "No monitor is connected");
          return;
        }
        GdkRectangle area, visible;
        gdk_monitor_get_geometry(monitor, &area);
        // The work area leaves out panels and docks. Both rectangles are in application pixels: a
        // width of 1280 at scale factor 2 covers 2560 device pixels.
        gdk_monitor_get_workarea(monitor, &visible);
        result.success({{"x", area.x},
                        {"y", area.y},
                        {"width", area.width},
                        {"height", area.height},
                        {"visibleX", visible.x},
                        {"visibleY", visible.y},
                        {"visibleWidth", visible.width},
                        {"visibleHeight", visible.height},
                        {"scaleFactor", gdk_monitor_get_scale_factor(monitor)}});
      });
}
