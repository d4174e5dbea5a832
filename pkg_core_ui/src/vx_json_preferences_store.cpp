/*
 * Keeps string preferences in one JSON object on disk. Each call reads the file anew, and a set
 * changes one key and writes the whole object back, so no values are cached between calls. The
 * work is done before the call returns, and the future handed back is already completed or failed.
 * File errors travel as vx::FileError inside that future.
 */
#include "pkg_core_ui/vx_json_preferences_store.hpp"

#include <glib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "pkg_core/file_error.hpp"
#include "pkg_core/logger.hpp"
#include "pkg_core/vx_exception.hpp"

namespace {

vx::Logger& logger() { return vx::Logger::get("VXJsonPreferencesStore"); }

vx::FileError cannotRead(const std::filesystem::path& file, int code) {
  return vx::FileError(
      file.string(), "Cannot read preferences " + file.string() + ": " + std::strerror(code), code);
}

// The system's error number behind a failed GLib file call, where it names one.
int codeOf(const GError* error) {
  // Codes are only comparable within their GLib domain; 0 stands for no known system number.
  if (error == nullptr || error->domain != G_FILE_ERROR) return 0;
  switch (error->code) {
    case G_FILE_ERROR_ACCES:
      return EACCES;
    case G_FILE_ERROR_PERM:
      return EPERM;
    case G_FILE_ERROR_ISDIR:
      return EISDIR;
    case G_FILE_ERROR_NOTDIR:
      return ENOTDIR;
    case G_FILE_ERROR_NOENT:
      return ENOENT;
    case G_FILE_ERROR_ROFS:
      return EROFS;
    case G_FILE_ERROR_NOSPC:
      return ENOSPC;
    case G_FILE_ERROR_FAILED:
      return 0;
    default:
      return 0;
  }
}

nlohmann::ordered_json readObject(const std::filesystem::path& file) {
  // Only a file that is not there reads as empty. One that is there but cannot be read is an
  // error: reading it as empty would let the next change replace it with that one key.
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  // Tested before ec, because a missing file sets ec too and would otherwise be reported as
  // unreadable.
  if (status.type() == std::filesystem::file_type::not_found) {
    return nlohmann::ordered_json::object();
  }
  if (ec) throw cannotRead(file, ec.value());
  // Opening a directory as a stream can succeed on Linux, so it is refused here with a clear
  // error.
  if (std::filesystem::is_directory(status)) throw cannotRead(file, EISDIR);
  std::ifstream in(file, std::ios::binary);
  if (!in) throw cannotRead(file, errno);
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) throw cannotRead(file, errno);
  // The false argument makes bad JSON come back as a discarded value instead of an exception. An
  // empty file takes this path too and reads as an empty object. The ordered type keeps the keys
  // in file order when they are written back.
  nlohmann::ordered_json data = nlohmann::ordered_json::parse(text.str(), nullptr, false);
  if (data.is_discarded() || !data.is_object()) {
    logger().warning("Preferences file " + file.string() +
                     " is not a JSON object; using empty preferences");
    return nlohmann::ordered_json::object();
  }
  return data;
}

void writeObject(const std::filesystem::path& file, const nlohmann::ordered_json& data) {
  std::error_code ec;
  // An existing directory is no error here, so this runs before each write.
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    throw vx::FileError(file.string(),
                        "Cannot create " + file.parent_path().string() + ": " + ec.message(),
                        ec.value());
  }
  // The text is complete before the file is touched, so a failure to serialise leaves the old file
  // as it was.
  const std::string text = data.dump(2) + "\n";
  GError* error = nullptr;
  // Writes a temporary sibling and renames it over the file.
  if (!g_file_set_contents(file.c_str(), text.data(), static_cast<gssize>(text.size()), &error)) {
    // Message and code are copied out first, since g_clear_error frees the error.
    const std::string message = error != nullptr ? error->message : "unknown error";
    const int code = codeOf(error);
    g_clear_error(&error);
    throw vx::FileError(file.string(), "Cannot write preferences " + file.string() + ": " + message,
                        code);
  }
}

}  // namespace

VXJsonPreferencesStore::VXJsonPreferencesStore(std::filesystem::path file)
    : file_(std::move(file)) {}

std::filesystem::path VXJsonPreferencesStore::defaultFile() {
  std::filesystem::path base;
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // A relative, empty or unset XDG_DATA_HOME is ignored. With HOME=/home/me the base is then
  // /home/me/.local/share; without a usable HOME it is relative to the working directory.
  if (dataHome != nullptr && std::filesystem::path(dataHome).is_absolute()) {
    base = dataHome;
  } else {
    const char* home = std::getenv("HOME");
    base =
        std::filesystem::path(home != nullptr && *home != '\0' ? home : ".") / ".local" / "share";
  }
  return base / "kovaslip" / "preferences.json";
}

vx::Future<void> VXJsonPreferencesStore::setString(const std::string& key,
                                                   const std::string& value) {
  try {
    // Reading first keeps the other keys. If it throws, nothing is written, so an unreadable file
    // is not overwritten.
    nlohmann::ordered_json data = readObject(file_);
    data[key] = value;
    writeObject(file_, data);
  } catch (...) {
    return vx::Future<void>::error(std::current_exception());
  }
  return vx::Future<void>::value();
}

vx::Future<std::optional<std::string>> VXJsonPreferencesStore::getString(const std::string& key) {
  using Result = std::optional<std::string>;
  nlohmann::ordered_json data;
  try {
    data = readObject(file_);
  } catch (...) {
    return vx::Future<Result>::error(std::current_exception());
  }
  auto it = data.find(key);
  // A value that is not a string counts as absent, just like a missing key.
  if (it == data.end() || !it->is_string()) return vx::Future<Result>::value(Result());
  return vx::Future<Result>::value(Result(it->get<std::string>()));
}
