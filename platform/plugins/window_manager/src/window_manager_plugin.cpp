/*
 * Turns method calls from the application into GTK calls on the window that holds the view. The
 * registered handler finds the window and passes the call to a dispatcher, which selects the
 * action by method name, checks the arguments and replies. Argument checks throw, and the handler
 * turns the exception into the error reply, so a branch must finish its checks before it reports
 * success. In the other direction, a request to close the window is sent to the application as an
 * event.
 */
#include "vx_window_manager/window_manager_plugin.h"

#include <optional>
#include <string>

#include "vxengine/vx_channels.hpp"
#include "vxengine/vx_method_channel.hpp"
#include "vxengine/vx_plugin_support.hpp"

using nlohmann::json;

namespace {

struct Size {
  int width;
  int height;
};

// Gives no value unless both sides are present and numeric, which lets optional settings skip a
// bad size while needSize turns it into an error. Fractions are cut off: 99.9 becomes 99.
std::optional<Size> trySize(const json& value) {
  // The presence checks come first because the const operator[] of the JSON library must not be
  // used with an absent key.
  if (!value.is_object() || !value.contains("width") || !value.contains("height") ||
      !value["width"].is_number() || !value["height"].is_number())
    return std::nullopt;
  return Size{value["width"].get<int>(), value["height"].get<int>()};
}

Size needSize(const json& args) {
  std::optional<Size> size = trySize(args);
  if (!size) throw vx::PlatformException("bad_arguments", "expected {\"width\", \"height\"}");
  return *size;
}

// The mask tells GTK to use only the minimum fields of the zeroed structure. A later call replaces
// the earlier minimum, so it can also be lowered.
void setMinimumSize(GtkWindow* window, Size size) {
  GdkGeometry geometry{};
  geometry.min_width = size.width;
  geometry.min_height = size.height;
  gtk_window_set_geometry_hints(window, nullptr, &geometry, GDK_HINT_MIN_SIZE);
}

void setTitleBarStyle(GtkWindow* window, const std::string& style) {
  if (style != "normal" && style != "hidden")
    throw vx::PlatformException("bad_arguments", "titleBarStyle is \"normal\" or \"hidden\"");
  gtk_window_set_decorated(window, style == "normal");
}

// Applies whichever options are present. Missing ones and ones of the wrong type are skipped, but
// a titleBarStyle string other than the two known words still throws.
void applyOptions(GtkWindow* window, const json& args) {
  if (auto title = vx::tryString(args, "title")) gtk_window_set_title(window, title->c_str());
  // The calls to value() below throw on anything but an object, so null arguments must stop here.
  if (!args.is_object()) return;
  if (auto size = trySize(args.value("size", json())))
    gtk_window_resize(window, size->width, size->height);
  if (auto size = trySize(args.value("minimumSize", json()))) setMinimumSize(window, *size);
  if (auto style = vx::tryString(args, "titleBarStyle")) setTitleBarStyle(window, *style);
  if (args.contains("skipTaskbar") && args["skipTaskbar"].is_boolean())
    gtk_window_set_skip_taskbar_hint(window, args["skipTaskbar"].get<bool>());
}

void handle(GtkWindow* window, const vx::MethodCall& call, const vx::MethodResult& result) {
  const std::string& m = call.method;
  const json& args = call.args;
  if (m == "waitUntilReadyToShow") {
    applyOptions(window, args);
    // The launcher realises the window before the application runs: it is ready now.
    result.success();
  } else if (m == "setTitle") {
    auto title = vx::tryString(args, "title");
    if (!title) throw vx::PlatformException("bad_arguments", "setTitle needs \"title\"");
    gtk_window_set_title(window, title->c_str());
    result.success();
  } else if (m == "setSize") {
    Size size = needSize(args);
    gtk_window_resize(window, size.width, size.height);
    result.success();
  } else if (m == "getSize") {
    int width = 0, height = 0;
    // A resize takes effect through the main loop, so a size read straight after setSize can still
    // be the old one.
    gtk_window_get_size(window, &width, &height);
    result.success({{"width", width}, {"height", height}});
  } else if (m == "setMinimumSize") {
    setMinimumSize(window, needSize(args));
    result.success();
  } else if (m == "setTitleBarStyle") {
    // An absent style becomes the empty string, which setTitleBarStyle refuses like any other
    // unknown word.
    setTitleBarStyle(window, vx::tryString(args, "titleBarStyle").value_or(""));
    result.success();
  } else if (m == "setSkipTaskbar") {
    if (!args.is_object() || !args.contains("skipTaskbar") || !args["skipTaskbar"].is_boolean())
      throw vx::PlatformException("bad_arguments", "setSkipTaskbar needs \"skipTaskbar\"");
    gtk_window_set_skip_taskbar_hint(window, args["skipTaskbar"].get<bool>());
    result.success();
  } else if (m == "show") {
    gtk_widget_show(GTK_WIDGET(window));
    result.success();
  } else if (m == "focus") {
    gtk_window_present(window);
    result.success();
  } else if (m == "isVisible") {
    // gboolean is an integer type; without the cast the reply would hold the number 1 or 0 instead
    // of a JSON boolean.
    result.success(static_cast<bool>(gtk_widget_get_visible(GTK_WIDGET(window))));
  } else {
    result.notImplemented();
  }
}

// The messenger arrives as plain signal data, so it must live as long as the window can emit the
// signal. Returning FALSE lets GTK go on with its default handling.
gboolean onDelete(GtkWidget*, GdkEvent*, gpointer messenger) {
  // Informs the application; the window closes either way.
  vx::invokeMethodAsync(*static_cast<VxMessenger*>(messenger), vx::channels::kWindowManagerEvents,
                        "onWindowClose", nullptr, {});
  return FALSE;
}

}  // namespace

void vx_window_manager_plugin_register_with_registrar(VxPluginRegistrar* registrar) {
  GtkWidget* view = vx_plugin_registrar_get_view(registrar);
  VxMessenger* messenger = vx_plugin_registrar_get_messenger(registrar);
  // The close signal is connected only if the view is already in a window at registration; the
  // method handler below instead looks the window up at each call.
  if (GtkWindow* window = vx::windowOf(view))
    g_signal_connect(window, "delete-event", G_CALLBACK(onDelete), messenger);
  vx::setMethodHandler(*messenger, vx::channels::kWindowManager,
                       [view](const vx::MethodCall& call, vx::MethodResult result) {
                         GtkWindow* window = vx::windowOf(view);
                         if (window == nullptr) {
                           result.error("no_window", "The view is in no window");
                           return;
                         }
                         try {
                           handle(window, call, result);
                         } catch (const vx::PlatformException& e) {
                           result.error(e.code(), e.what());
                         }
                       });
}
