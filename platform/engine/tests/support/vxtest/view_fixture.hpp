#pragma once

// A window holding an engine view, for plug-in tests under the test's X server. The view is
// not realised here: realising it would start the application library.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <optional>

#include "vxengine/vx_method_channel.hpp"
#include "vxengine/vx_view.h"

namespace vxtest {

class ViewFixture {
 public:
  ViewFixture() {
    if (!gtk_init_check(nullptr, nullptr)) throw std::runtime_error("no display for GTK");
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    g_object_ref(window_);  // a test may close the window itself
    VxProject* project = vx_project_new();
    view_ = vx_view_new(project);
    g_object_unref(project);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  }
  ~ViewFixture() {
    gtk_widget_destroy(window_);
    g_object_unref(window_);
  }
  ViewFixture(const ViewFixture&) = delete;
  ViewFixture& operator=(const ViewFixture&) = delete;

  GtkWindow* window() const { return GTK_WINDOW(window_); }
  VxView* view() const { return view_; }
  VxMessenger& messenger() const { return *vx_view_get_messenger(view_); }

  void registerPlugin(void (*registerWith)(VxPluginRegistrar*), const char* name) {
    VxPluginRegistrar* registrar =
        vx_plugin_registry_get_registrar_for_plugin(VX_PLUGIN_REGISTRY(view_), name);
    registerWith(registrar);
    g_object_unref(registrar);
  }

  // Runs the main loop until `done` holds or the time is up; answers `done`.
  static bool runUntil(const std::function<bool()>& done,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (!done() && std::chrono::steady_clock::now() < end) {
      if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(5000);
    }
    return done();
  }

  // Calls a method and waits for its reply.
  vx::MethodReply call(const char* channel, const char* method,
                       const nlohmann::json& args = nullptr) {
    std::optional<vx::MethodReply> reply;
    vx::invokeMethodAsync(messenger(), channel, method, args,
                          [&](const vx::MethodReply& r) { reply = r; });
    EXPECT_TRUE(runUntil([&] { return reply.has_value(); })) << method << ": no reply";
    return reply.value_or(vx::MethodReply::ofError("test", "no reply"));
  }

 private:
  GtkWidget* window_;
  VxView* view_;
};

}  // namespace vxtest
