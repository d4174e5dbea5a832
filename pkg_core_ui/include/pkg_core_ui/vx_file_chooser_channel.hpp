#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "pkg_core/async/future.hpp"

// The pickers' way to the file-chooser plug-in: one JSON method call ("openFile",
// "getDirectoryPath") whose future gives the reply's result or fails with the plug-in's error.
// The application installs one over the engine's channel at start; tests install a fake.
class VXFileChooserChannel {
 public:
  virtual ~VXFileChooserChannel() = default;
  virtual vx::Future<nlohmann::json> invokeMethod(const std::string& method,
                                                  const nlohmann::json& args) = 0;

  // The thread's channel; nullptr uninstalls it.
  static void install(std::shared_ptr<VXFileChooserChannel> channel);
  // Throws vx::StateError when none is installed.
  static std::shared_ptr<VXFileChooserChannel> installed();
};
