#pragma once

#include "pkg_core_ui/vx_file_chooser_channel.hpp"

class VxEngine;

// The pickers' channel to the file-chooser plug-in, over the engine's messenger.
class EngineFileChooserChannel : public VXFileChooserChannel {
 public:
  explicit EngineFileChooserChannel(VxEngine& engine) : engine_(engine) {}
  vx::Future<nlohmann::json> invokeMethod(const std::string& method,
                                          const nlohmann::json& args) override;

 private:
  VxEngine& engine_;
};
