#pragma once

// What the engine hands the application library, and what the library must export.
//
// The application library (lib/libkovaslip_app.so) exports two C functions:
//   int vx_app_abi_version(void);             must return VX_APP_ABI_VERSION (use the macro
//                                              VX_APP_DEFINE_ABI_VERSION() in one source file)
//   GtkWidget* vx_app_main(VxEngine* engine); builds the application and returns its root widget,
//                                              which the view adds with gtk_container_add (a
//                                              floating reference is sunk, as usual)
// vx_app_main runs once, on the GTK main thread, after the plug-ins are registered. It may throw;
// the view then shows the exception's text. The engine outlives every use the application makes
// of it (it lives as long as the view).

#include <gtk/gtk.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "vxengine/vx_channels.hpp"
#include "vxengine/vx_method_channel.hpp"
#include "vxengine/vx_view.h"

#define VX_APP_ABI_VERSION 1

class VX_EXPORT VxEngine {
 public:
  explicit VxEngine(VxView* view);
  VxEngine(const VxEngine&) = delete;
  VxEngine& operator=(const VxEngine&) = delete;

  // The program's command-line arguments after the program name, in order.
  const std::vector<std::string>& entryArguments() const { return entryArguments_; }
  bool gpuRendererEnabled() const;
  // The folder of the bundle (program, lib/, data/).
  std::string bundlePath() const;

  GtkWidget* view() const;
  // The program's window (the view's top-level).
  GtkWindow* window() const;

  // Code that only calls channels is best written against this messenger: its tests can hand it
  // a plain VxMessenger whose fake handlers answer at once, with no display and no main loop.
  VxMessenger& messenger() const;

  // A method call on a plug-in's channel (see vx_channels.hpp); waits for the reply, running the
  // main loop meanwhile, and returns the result or throws vx::PlatformException.
  nlohmann::json invokeMethod(const std::string& channel, const std::string& method,
                              const nlohmann::json& args = nullptr) const;
  // The same without waiting: `onReply` gets the reply later (or at once).
  void invokeMethodAsync(const std::string& channel, const std::string& method,
                         const nlohmann::json& args,
                         std::function<void(const vx::MethodReply&)> onReply) const;
  // Serves calls that plug-ins send to the application (e.g. kWindowManagerEvents).
  void setMethodHandler(const std::string& channel, vx::MethodHandler handler) const;

 private:
  VxView* view_;
  std::vector<std::string> entryArguments_;
};

#define VX_APP_DEFINE_ABI_VERSION()                                            \
  extern "C" __attribute__((visibility("default"))) int vx_app_abi_version() { \
    return VX_APP_ABI_VERSION;                                                 \
  }

extern "C" {
using VxAppAbiVersionFn = int (*)();
using VxAppMainFn = GtkWidget* (*)(VxEngine* engine);
}
