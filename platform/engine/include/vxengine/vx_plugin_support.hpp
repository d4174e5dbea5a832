#pragma once

// Small helpers the plug-ins share.

#include <gtk/gtk.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace vx {

// The program's window: the view's top-level, or null while the view is in none.
inline GtkWindow* windowOf(GtkWidget* view) {
  GtkWidget* top = view != nullptr ? gtk_widget_get_toplevel(view) : nullptr;
  return top != nullptr && GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

// An optional text argument: absent, null or not a text gives nothing.
inline std::optional<std::string> tryString(const nlohmann::json& args, const char* key) {
  if (!args.is_object()) return std::nullopt;
  auto found = args.find(key);
  if (found == args.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

}  // namespace vx
