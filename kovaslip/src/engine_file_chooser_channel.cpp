/*
 * Passes a picker's method call to the engine asynchronously and turns the reply callback into a
 * future: a result completes it, while an error or an unimplemented method fails it with a
 * vx::PlatformException.
 */
#include "engine_file_chooser_channel.hpp"

#include "vxengine/vx_engine.hpp"

vx::Future<nlohmann::json> EngineFileChooserChannel::invokeMethod(const std::string& method,
                                                                  const nlohmann::json& args) {
  vx::Completer<nlohmann::json> completer;
  // The callback holds its own copies of the completer and the method name, because it may run
  // after this function has returned.
  engine_.invokeMethodAsync(
      vx::channels::kFileChooser, method, args,
      [completer, method](const vx::MethodReply& reply) mutable {
        switch (reply.kind) {
          case vx::MethodReply::Kind::Result:
            completer.complete(reply.result);
            break;
          case vx::MethodReply::Kind::Error:
            completer.completeError(std::make_exception_ptr(
                vx::PlatformException(reply.errorCode, reply.errorMessage)));
            break;
          case vx::MethodReply::Kind::NotImplemented:
            completer.completeError(std::make_exception_ptr(vx::PlatformException(
                "not_implemented", "file chooser: " + method + " is not implemented")));
            break;
        }
      });
  return completer.future();
}
