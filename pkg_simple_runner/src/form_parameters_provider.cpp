#include "pkg_simple_runner/form_parameters_provider.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "pkg_core/file_extension.hpp"
#include "pkg_core/platform_util.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_core/vx_uuid_factory.hpp"

namespace GuiJsonUserName {
namespace {

std::string replaceAll(const std::string& text, const std::string& from, const std::string& to) {
  std::string out;
  std::size_t start = 0;
  while (true) {
    const auto at = text.find(from, start);
    if (at == std::string::npos) break;
    // The closing slash stays in the text, so it may open the next match ("/anna/anna/").
    out.append(text, start, at - start).append(to, 0, to.size() - 1);
    start = at + from.size() - 1;
  }
  out.append(text, start, std::string::npos);
  return out;
}

}  // namespace

std::string hide(const std::string& text, const std::string& userName) {
  return replaceAll(text, "/" + userName + "/", "/<username>/");
}

std::string restore(const std::string& text, const std::string& userName) {
  return replaceAll(text, "/<username>/", "/" + userName + "/");
}

}  // namespace GuiJsonUserName

FormParametersProvider::FormParametersProvider() : id_(VXUuidFactory::instance().newUuid()) {}

namespace {

// A reason without the JSON library's "[json.exception.parse_error.101] " tag.
std::string reasonOf(const std::exception& e) {
  std::string reason = e.what();
  if (reason.rfind("[json.exception.", 0) == 0) {
    const auto end = reason.find("] ");
    if (end != std::string::npos) reason.erase(0, end + 2);
  }
  return reason;
}

}  // namespace

void FormParametersProvider::setFile(std::optional<std::filesystem::path> file) {
  // A ".gui" file that cannot be taken leaves the form as it was: holding the new base file, or
  // the fields read before a bad value, would let the next run write one project's state into
  // the other's ".gui" file.
  const std::optional<std::filesystem::path> previous = file_;
  file_ = std::move(file);
  std::optional<nlohmann::ordered_json> stored;
  try {
    stored = _readFromGuiJson();
  } catch (...) {
    file_ = previous;
    throw;
  }
  if (stored) {
    nlohmann::ordered_json before = toJson();
    const auto gui = guiFile();
    try {
      fromJson(*stored);
    } catch (const std::exception& e) {
      fromJson(before);
      file_ = previous;
      throw vx::Exception(gui->string() + ": " + reasonOf(e));
    }
  }
  notifyListeners();
}

std::optional<std::filesystem::path> FormParametersProvider::guiFile() const {
  if (!file_) return std::nullopt;
  return FileExtension::changeExtension(*file_, "gui");
}

nlohmann::ordered_json FormParametersProvider::toJson() const {
  nlohmann::ordered_json map = nlohmann::ordered_json::object();
  map["file"] = file_ ? nlohmann::ordered_json(FileExtension::resolvedPath(*file_))
                      : nlohmann::ordered_json();
  return map;
}

void FormParametersProvider::fromJson(nlohmann::ordered_json& map) {
  const auto it = map.find("file");
  if (it == map.end() || it->is_null()) {
    file_.reset();
  } else {
    file_ = std::filesystem::path(it->get<std::string>());
  }
  map.erase("file");
}

std::optional<nlohmann::ordered_json> FormParametersProvider::_readFromGuiJson() const {
  const auto gui = guiFile();
  if (!gui || !std::filesystem::exists(*gui)) return std::nullopt;
  std::ifstream in(*gui, std::ios::binary);
  if (!in) throw vx::Exception(gui->string() + ": " + std::strerror(errno));
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) throw vx::Exception(gui->string() + ": " + std::strerror(errno));
  std::string text = buffer.str();
  if (const auto& user = PlatformUtil::username()) text = GuiJsonUserName::restore(text, *user);
  nlohmann::ordered_json map;
  try {
    map = nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::ordered_json::exception& e) {
    throw vx::Exception(gui->string() + ": " + reasonOf(e));
  }
  if (!map.is_object()) throw vx::Exception(gui->string() + ": holds no JSON object");
  return map;
}

void FormParametersProvider::doWriteToGuiJson() const {
  const auto gui = guiFile();
  if (!gui) return;
  const nlohmann::ordered_json map = toJson();
  if (map.size() <= 1) return;
  std::string text = map.dump(2);
  if (const auto& user = PlatformUtil::username()) text = GuiJsonUserName::hide(text, *user);
  if (gui->has_parent_path()) std::filesystem::create_directories(gui->parent_path());
  FileExtension::writeSyncSafe(*gui, text);
}

std::string FormParametersProvider::toString() const {
  return "FormParametersProvider(id: " + id_ +
         ", file: " + (file_ ? FileExtension::resolvedPath(*file_) : std::string("null")) + ")";
}
