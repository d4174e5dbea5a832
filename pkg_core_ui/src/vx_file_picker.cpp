/*
 * Asks the installed file-chooser channel for a file of the given extensions and describes the
 * chosen one as a VXPlatformFile. The request goes out as JSON, and the reply is expected to be an
 * array of paths, of which the first is used. Failures are logged and then passed on through the
 * returned future.
 */
#include "pkg_core_ui/vx_file_picker.hpp"

#include <filesystem>

#include "pkg_core/logger.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_core_ui/vx_file_chooser_channel.hpp"

namespace {

vx::Logger& logger() { return vx::Logger::get("VXFilePicker"); }

// Joins items for display: "png" and "jpg" give "[png, jpg]", an empty list gives "[]".
std::string listText(const std::vector<std::string>& items) {
  std::string text = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += ", ";
    text += items[i];
  }
  return text + "]";
}

}  // namespace

vx::Future<VXFilePickerResult> VXFilePicker::pick(const std::vector<std::string>& extensions,
                                                  const std::string& label,
                                                  const std::string& initialDirectory) {
  logger().info("VXFilePicker.pick()");
  vx::Future<nlohmann::json> reply = vx::Future<nlohmann::json>::value(nullptr);
  try {
    // With label "Images" the dialog text becomes "Images ([png, jpg])"; the extensions also go
    // separately as a list.
    nlohmann::json group = {{"label", label + " (" + listText(extensions) + ")"},
                            {"extensions", extensions}};
    nlohmann::json args = {{"initialDirectory", initialDirectory},
                           {"acceptedTypeGroups", nlohmann::json::array({group})}};
    reply = VXFileChooserChannel::installed()->invokeMethod("openFile", args);
  } catch (...) {
    // Turns an immediate throw, such as a missing channel, into a failed future, so it takes the
    // same logged path as a late one.
    reply = vx::Future<nlohmann::json>::error(std::current_exception());
  }
  return reply
      .then([](const nlohmann::json& result) {
        VXFilePickerResult picked;
        // No chosen file yields a result with an empty list, whose path() throws.
        if (!result.is_array() || result.empty()) return picked;
        const std::string path = result.at(0).get<std::string>();
        // Throws if the file has vanished since it was chosen. The size is taken now and does not
        // follow later changes.
        const auto size = std::filesystem::file_size(path);
        picked.files.push_back(
            VXPlatformFile{.path = path,
                           .name = std::filesystem::path(path).filename().string(),
                           .bytes = std::nullopt,
                           .readStream = VXPlatformFile::openRead(path),
                           .size = static_cast<std::int64_t>(size)});
        return picked;
      })
      .catchError([](std::exception_ptr error) -> VXFilePickerResult {
        const std::string text = vx::exceptionText(error);
        logger().severe("VXFilePicker.pick() error: " + text, text);
        std::rethrow_exception(error);
      });
}
