/*
 * Gives application code one object through which to reach the view, its project and its
 * messenger. The getters ask the view each time, while the entry arguments are copied once on
 * construction, so later changes to them in the project do not show here. Method calls are
 * forwarded with the view's messenger.
 */
#include "vxengine/vx_engine.hpp"

#include <utility>

VxEngine::VxEngine(VxView* view) : view_(view) {
  // The array ends with a null pointer. The view must already hold its project at this point.
  for (const gchar* const* a = vx_project_get_entry_arguments(vx_view_get_project(view)); *a; ++a)
    entryArguments_.emplace_back(*a);
}

bool VxEngine::gpuRendererEnabled() const {
  return vx_project_get_gpu_renderer_enabled(vx_view_get_project(view_));
}

std::string VxEngine::bundlePath() const {
  return vx_project_get_bundle_path(vx_view_get_project(view_));
}

GtkWidget* VxEngine::view() const { return GTK_WIDGET(view_); }

GtkWindow* VxEngine::window() const {
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view_));
  // Outside a window GTK returns the topmost ancestor or the view itself, hence the type check.
  return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

VxMessenger& VxEngine::messenger() const { return *vx_view_get_messenger(view_); }

nlohmann::json VxEngine::invokeMethod(const std::string& channel, const std::string& method,
                                      const nlohmann::json& args) const {
  return vx::invokeMethod(messenger(), channel, method, args);
}

void VxEngine::invokeMethodAsync(const std::string& channel, const std::string& method,
                                 const nlohmann::json& args,
                                 std::function<void(const vx::MethodReply&)> onReply) const {
  vx::invokeMethodAsync(messenger(), channel, method, args, std::move(onReply));
}

void VxEngine::setMethodHandler(const std::string& channel, vx::MethodHandler handler) const {
  vx::setMethodHandler(messenger(), channel, std::move(handler));
}
