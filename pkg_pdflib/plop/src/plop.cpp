/*
 * Finds, loads and binds the PLOP library for Linux. The constructor chains the steps:
 * findBinFolder picks the package folder, openLibrary loads the file below it or throws, and the
 * binding then resolves symbols by name through the loaded handle.
 */
#include "plop.hpp"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <pkg_core/directory_extension.hpp>
#include <pkg_core/logger.hpp>
#include <pkg_core/vx_exception.hpp>
#include <pkg_pdflib/plop/plop_5_4_2.hpp>

namespace fs = std::filesystem;

namespace pdflib {

namespace {

constexpr const char* kSubPaths[] = {
    "data/assets/packages/pkg_pdflib",
    "../Frameworks/App.framework/Resources/assets/packages/pkg_pdflib",
};

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  // Moving on by the length of the replacement keeps inserted text from being searched again. An
  // empty search text would never end the loop.
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
  return text;
}

void* openLibrary(const std::string& path) {
  vx::Logger::get("_Plop").info("Loading: " + fs::absolute(path).string());
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    // Reading dlerror also clears it, so the message is fetched once and kept.
    const char* why = dlerror();
    throw vx::Exception(why != nullptr ? why : "Cannot open " + path);
  }
  return handle;
}

}  // namespace

std::string Plop::findBinFolder() {
  const std::string base = fs::canonical("/proc/self/exe").parent_path().string();
  for (const char* sub : kSubPaths) {
    std::string resolved =
        DirectoryExtension::resolvedPath(replaceAll(base + "/" + sub, "//", "/"));
    if (fs::is_directory(resolved)) return resolved;
  }
  // The environment variable counts only when neither packaged folder exists. The last fallback is
  // returned without a check, so a wrong path shows up as a load error.
  const char* fromEnvironment = std::getenv("PKG_PDFLIB");
  std::string folder = fromEnvironment != nullptr ? fromEnvironment : ".";
  if (!fs::is_directory(folder)) folder = "../pkg_pdflib";
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

// dylib_ is declared before binding_, so the handle is set when the lambda copies it.
Plop::Plop()
    : dylib_(openLibrary(findBinFolder() + "/bin/plop/linux/java_5_4_2/libplop_java.so")),
      binding_(plop_5_4_2::table(), [handle = dylib_](const char* name, std::string& error) {
        // Clears an older error, so that the text read below belongs to this lookup.
        dlerror();
        void* address = dlsym(handle, name);
        if (address == nullptr) {
          const char* why = dlerror();
          error = why != nullptr ? why : "";
        }
        return address;
      }) {
  major = 5;
  minor = 4;
  revision = 2;
}

std::string Plop::version() const {
  return std::to_string(major) + "_" + std::to_string(minor) + "_" + std::to_string(revision);
}

}  // namespace pdflib
