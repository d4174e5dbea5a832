/*
 * Holds a form's base file and ties the form to a JSON file beside it, which has the same name
 * with the extension "gui". Choosing a file loads the stored state, either as a whole or not at
 * all; writing serialises the current state. The user's name in paths is replaced by a placeholder
 * on writing and put back on reading.
 */
#include "pkg_simple_runner/form_parameters_provider.hpp"

#include <nlohmann/json.hpp>

#include "pkg_core/file_extension.hpp"
#include "pkg_core/platform_util.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_core/vx_uuid_factory.hpp"
#include "pkg_simple_runner/gui_file.hpp"

namespace GuiJsonUserName {
namespace {

// Both patterns must end in a slash, and from needs at least two characters, or the search would
// not move on. Replacing "/anna/" by "/x/" in "/anna/anna/" finds matches at 0 and 5 and gives
// "/x/x/".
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

// Only a whole path component matches: for user anna, "/home/anna/f" changes while
// "/home/annabel/f" does not.
std::string hide(const std::string& text, const std::string& userName) {
  return replaceAll(text, "/" + userName + "/", "/<username>/");
}

std::string restore(const std::string& text, const std::string& userName) {
  return replaceAll(text, "/<username>/", "/" + userName + "/");
}

}  // namespace GuiJsonUserName

FormParametersProvider::FormParametersProvider() : id_(VXUuidFactory::instance().newUuid()) {}

void FormParametersProvider::setFile(std::optional<std::filesystem::path> file) {
  // A ".gui" file that cannot be taken leaves the form as it was: holding the new base file, or
  // the fields read before a bad value, would let the next run write one project's state into
  // the other's ".gui" file.
  const std::optional<std::filesystem::path> previous = file_;
  // Set before reading, because the gui file's path is derived from file_.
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
    // Worked out before fromJson, which may change file_ and with it this path.
    const auto gui = guiFile();
    try {
      fromJson(*stored);
    } catch (const GuiFileError& e) {
      // Fields first, then file_: fromJson also sets file_, here to the new path recorded in the
      // snapshot.
      fromJson(before);
      file_ = previous;
      // The field readers may throw without a path, as fromJson below does, so the gui file is
      // named here.
      throw e.inFile(*gui);
    } catch (...) {
      fromJson(before);
      file_ = previous;
      throw;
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

// Takes its own key out of the map, so the caller's object is changed.
void FormParametersProvider::fromJson(nlohmann::ordered_json& map) {
  const auto it = map.find("file");
  if (it == map.end() || it->is_null()) {
    file_.reset();
  } else {
    file_ = std::filesystem::path(*guiText(map, "file", {}));
  }
  map.erase("file");
}

// Empty when no base file is set or the gui file does not exist; other read or parse failures
// throw.
std::optional<nlohmann::ordered_json> FormParametersProvider::_readFromGuiJson() const {
  const auto gui = guiFile();
  if (!gui) return std::nullopt;
  std::optional<std::string> text = readGuiFileText(*gui);
  if (!text) return std::nullopt;
  if (const auto& user = PlatformUtil::username()) *text = GuiJsonUserName::restore(*text, *user);
  return parseGuiText(*text, *gui);
}

void FormParametersProvider::doWriteToGuiJson() const {
  const auto gui = guiFile();
  if (!gui) return;
  const nlohmann::ordered_json map = toJson();
  // A map holding nothing but "file" has no form state to keep, so no gui file is written.
  if (map.size() <= 1) return;
  std::string text = map.dump(2);
  // Works on the serialised text, where the library leaves slashes unescaped, so paths in all
  // fields are covered.
  if (const auto& user = PlatformUtil::username()) text = GuiJsonUserName::hide(text, *user);
  if (gui->has_parent_path()) std::filesystem::create_directories(gui->parent_path());
  FileExtension::writeSyncSafe(*gui, text);
}

std::string FormParametersProvider::toString() const {
  return "FormParametersProvider(id: " + id_ +
         ", file: " + (file_ ? FileExtension::resolvedPath(*file_) : std::string("null")) + ")";
}
