/*
 * Reads and writes clipboard text for callers on a method channel. A write is answered within the
 * handler, but a read is answered later from a GTK callback, so its result must outlive the
 * handler call.
 */
#include "vx_drag_drop_clipboard/drag_drop_clipboard_plugin.h"

#include "vxengine/vx_channels.hpp"
#include "vxengine/vx_method_channel.hpp"
#include "vxengine/vx_plugin_support.hpp"

namespace {

// Owns the result behind data and deletes it once answered. Null text becomes JSON null, which
// keeps "no text" apart from an empty string.
void onText(GtkClipboard*, const gchar* text, gpointer data) {
  auto* result = static_cast<vx::MethodResult*>(data);
  result->success(text != nullptr ? nlohmann::json(text) : nlohmann::json());
  delete result;
}

}  // namespace

void vx_drag_drop_clipboard_plugin_register_with_registrar(VxPluginRegistrar* registrar) {
  vx::setMethodHandler(
      *vx_plugin_registrar_get_messenger(registrar), vx::channels::kClipboard,
      [](const vx::MethodCall& call, vx::MethodResult result) {
        GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
        if (call.method == "getClipboardText") {
          gtk_clipboard_request_text(clipboard, onText, new vx::MethodResult(std::move(result)));
        } else if (call.method == "setClipboardText") {
          std::optional<std::string> text = vx::tryString(call.args, "text");
          if (!text) {
            result.error("bad_arguments", "setClipboardText needs \"text\"");
            return;
          }
          // The length is in bytes, as GTK expects for UTF-8.
          gtk_clipboard_set_text(clipboard, text->c_str(), static_cast<gint>(text->size()));
          result.success();
        } else {
          result.notImplemented();
        }
      });
}
