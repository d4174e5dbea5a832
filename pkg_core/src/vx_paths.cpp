#include "pkg_core/vx_paths.hpp"

#include <cstdlib>
#include <memory>
#include <system_error>

#include "pkg_core/vx_exception.hpp"

namespace fs = std::filesystem;

vx::Logger& VXPaths::logger() { return vx::Logger::get("VXPaths"); }

const VXPaths& VXPaths::_instance() {
  // Built on first use in each thread; a failed build leaves it empty so the next use retries.
  thread_local std::unique_ptr<VXPaths> instance;
  if (!instance) instance.reset(new VXPaths());
  return *instance;
}

void VXPaths::ensureInitialized() { _instance(); }

const fs::path& VXPaths::tmp() { return _instance()._tmp; }
const fs::path& VXPaths::home() { return _instance()._home; }
const fs::path& VXPaths::documents() { return _instance()._documents; }
const fs::path& VXPaths::downloads() { return _instance()._downloads; }
const fs::path& VXPaths::fonts() { return _instance()._fonts; }
const fs::path& VXPaths::executable() { return _instance()._executable; }

VXPaths::VXPaths() {
  _initTmp();
  _initHome();
  _initDocuments();
  _initDownloads();
  _initFonts();
  _initExecutable();
}

void VXPaths::_initTmp() {
  std::error_code error;
  _tmp = fs::temp_directory_path(error);
  if (error) {
    // TMPDIR names no folder; /tmp is the folder every Linux system has.
    logger().severe("tmp: " + error.message() + "; using /tmp");
    _tmp = "/tmp";
  }
  logger().config("tmp: " + _tmp.string());
}

void VXPaths::_initHome() {
  const char* home = std::getenv("HOME");
  std::error_code error;
  if (home != nullptr && fs::is_directory(home, error)) {
    _home = home;
  } else {
    _home = ".";
  }
  logger().config("home: " + _home.string());
}

fs::path VXPaths::_initSubFolder(const char* label, const char* name) {
  // A plain join: a home ending with a separator gives a doubled one, as everywhere else.
  fs::path folder = _home.string() + "/" + name;
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    fs::create_directory(folder, error);
    if (error) {
      logger().severe(std::string(label) + ": cannot create " + folder.string() + ": " +
                      error.message());
    }
  }
  logger().config(std::string(label) + ": " + folder.string());
  return folder;
}

void VXPaths::_initExecutable() {
  std::error_code error;
  fs::path program = fs::read_symlink("/proc/self/exe", error);
  fs::path folder = error ? fs::path() : program.parent_path();
  if (folder.empty() || !fs::is_directory(folder, error)) {
    throw vx::StateError("Unhandled resolver for 'executable' folder.");
  }
  _executable = folder;
  logger().config("executable: " + _executable.string());
}
