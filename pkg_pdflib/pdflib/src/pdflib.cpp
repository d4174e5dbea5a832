/*
 * Finds the folder of the PDF library, opens the shared object of the wanted version and ties it
 * to that version's function table. The constructor does this once: the version key chooses both
 * the path and the row, and the binding resolves names through the opened handle. When no file
 * opens, the object still exists, and `binding` hands out a refusing library with the list of
 * tried files as its reason. After `close` the same route gives the reason that the library is
 * closed.
 */
#include "pdflib.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <pkg_core/directory_extension.hpp>
#include <pkg_core/logger.hpp>
#include <pkg_pdflib/pdflib/pdflib_10_0_0.hpp>
#include <pkg_pdflib/pdflib/pdflib_10_0_1.hpp>
#include <pkg_pdflib/pdflib/pdflib_8_0_2.hpp>
#include <pkg_pdflib/pdflib/pdflib_9_0_2.hpp>

namespace fs = std::filesystem;

namespace pdflib {

namespace {

constexpr const char* kVersionKey = "10_0_0";
// The asset folder of our bundle is "assets"; "\" separates the stored segments.
constexpr const char* kSubPaths[] = {
    "data\\assets\\packages\\pkg_pdflib",
    "..\\Frameworks\\App.framework\\Resources\\assets\\packages\\pkg_pdflib",
};

thread_local std::optional<std::string> tCachedBinFolder;
thread_local std::optional<std::string> tVersionKeyForTesting;

vx::Logger& logger() { return vx::Logger::get("_Pdflib"); }

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so it ends even when `to` contains `from`. With
  // "//" to "/", "a///b" becomes "a//b": the slash just written is not looked at again.
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string executableFolder() { return fs::canonical("/proc/self/exe").parent_path().string(); }

struct Row {
  const char* key;
  const NativeTable& (*table)();
  int major, minor, revision;
};

Row selectRow(const std::string& key) {
  if (key == "10_0_1") return {"10_0_1", &pdflib_10_0_1::table, 10, 0, 1};
  if (key == "10_0_0") return {"10_0_0", &pdflib_10_0_0::table, 10, 0, 0};
  if (key == "8_0_2") return {"8_0_2", &pdflib_8_0_2::table, 8, 0, 2};
  // A key that matches none of the tests above gets the 9.0.2 row.
  return {"9_0_2", &pdflib_9_0_2::table, 9, 0, 2};
}

}  // namespace

std::string Pdflib::findBinFolder() {
  if (tCachedBinFolder) return *tCachedBinFolder;
  const std::string cwd = fs::current_path().string();
  const std::string bases[] = {executableFolder(), cwd, cwd + "/..", cwd + "/../.."};
  for (const auto& base : bases) {
    for (const char* stored : kSubPaths) {
      std::string joined = replaceAll(base + "/" + replaceAll(stored, "\\", "/"), "//", "/");
      std::string resolved = DirectoryExtension::resolvedPath(joined);
      if (fs::is_directory(resolved)) {
        tCachedBinFolder = resolved;
        return resolved;
      }
    }
  }
  const char* fromEnvironment = std::getenv("PKG_PDFLIB");
  std::string folder = fromEnvironment != nullptr ? fromEnvironment : ".";
  if (!fs::is_directory(folder)) folder = "../pkg_pdflib";
  // The constructor appends "/bin/...", so "/opt/x/" must lose its slash here to avoid a double
  // one.
  if (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

Pdflib::Pdflib() : versionKey(tVersionKeyForTesting.value_or(kVersionKey)) {
  const std::string folder = findBinFolder();
  const std::string base = folder + "/bin/pdflib/linux/java_" + versionKey;
  const std::string tried[] = {base + "/libpdflib_java.so", base + "/libpdflib_java_arm64.so"};
  std::string triedText;
  for (const auto& path : tried) {
    std::string absolute = fs::absolute(path).string();
    triedText += (triedText.empty() ? "" : ", ") + absolute;
    if (open(absolute)) {
      Row row = selectRow(versionKey);
      binding_.emplace(row.table(), [handle = dylib_](const char* name, std::string& error) {
        // Clears an older error, so that the text read after a failed `dlsym` belongs to this
        // name.
        dlerror();
        void* address = dlsym(handle, name);
        if (address == nullptr) {
          const char* why = dlerror();
          error = why != nullptr ? why : "";
        }
        return address;
      });
      // Set only after a successful open, so that they stay 0.0.0 without a library; `close`
      // leaves them as they are.
      major = row.major;
      minor = row.minor;
      revision = row.revision;
      return;
    }
  }
  unboundReason_ = "PDF library not loaded; tried: " + triedText;
}

Pdflib::~Pdflib() { close(); }

bool Pdflib::open(const std::string& absolute) {
  // The error code overload keeps a failed check from throwing; `exists` only feeds the log, and
  // `dlopen` decides.
  std::error_code ignored;
  const bool exists = fs::exists(absolute, ignored);
  logger().info("Loading: " + absolute + " (exists: " + (exists ? "true" : "false"));
  // Kept mapped after the last close: one run opens the library for the font check, the packing
  // slip and the sticker sheet, and a library unloaded in between is loaded and set up anew.
  void* handle = dlopen(absolute.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) return false;
  dylib_ = handle;
  return true;
}

void Pdflib::close() {
  // Only a held binding means an open library, so a second call changes nothing.
  if (binding_) {
    // Looked up among the process's own symbols at every close, as the platform offers it.
    auto closeLibrary = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "dlclose"));
    if (closeLibrary != nullptr) closeLibrary(dylib_);
    unboundReason_ = "PDF library closed";
    // Dropped so that the next `binding` call builds it anew with the reason set above.
    refusing_.reset();
  }
  binding_.reset();
}

NativeLibrary& Pdflib::binding() {
  if (binding_) return *binding_;
  if (!refusing_) {
    refusing_.emplace(
        NativeLibrary::unbound(unboundReason_.empty() ? "PDF library not loaded" : unboundReason_));
  }
  return *refusing_;
}

void Pdflib::setVersionKeyForTesting(std::optional<std::string> key) {
  tVersionKeyForTesting = std::move(key);
}

}  // namespace pdflib
