/*
 * Asks the installed file-chooser channel for a directory and turns its JSON reply into a result.
 * Failures are logged and then passed on through the returned future.
 */
#include "pkg_core_ui/vx_directory_picker.hpp"

#include "pkg_core/logger.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_core_ui/vx_file_chooser_channel.hpp"

namespace {

vx::Logger& logger() { return vx::Logger::get("VXDirectoryPicker"); }

}  // namespace

vx::Future<VXDirectoryPickerResult> VXDirectoryPicker::pick(const std::string& initialDirectory) {
  logger().info("VXDirectoryPicker.pick()");
  // Only a starting value; the try block or its handler replaces it.
  vx::Future<nlohmann::json> reply = vx::Future<nlohmann::json>::value(nullptr);
  try {
    reply = VXFileChooserChannel::installed()->invokeMethod(
        "getDirectoryPath", {{"initialDirectory", initialDirectory}});
  } catch (...) {
    // A throw before any reply exists, such as installed() finding no channel, becomes a failed
    // future, so callers get it the same way as a late failure.
    reply = vx::Future<nlohmann::json>::error(std::current_exception());
  }
  return reply
      .then([](const nlohmann::json& result) {
        // A null reply means no directory was chosen, which is not an error.
        if (result.is_null()) return VXDirectoryPickerResult::empty();
        return VXDirectoryPickerResult{result.get<std::string>()};
      })
      .catchError([](std::exception_ptr error) -> VXDirectoryPickerResult {
        const std::string text = vx::exceptionText(error);
        logger().severe("VXDirectoryPicker.pick() error: " + text, text);
        std::rethrow_exception(error);
      });
}
