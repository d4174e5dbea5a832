#pragma once

#include <filesystem>

#include "pkg_core/logger.hpp"

// The folders the system works with, resolved once per thread on first use (each step logged at
// CONFIG on the logger "VXPaths"):
// - tmp: the system's temporary folder;
// - home: $HOME when it names an existing folder, else ".";
// - documents, downloads, fonts: home + "/Documents", "/Downloads", "/.fonts", created when
// missing;
// - executable: the folder of the running program.
//
// A sub-folder that cannot be created is logged at SEVERE and answered anyway, so that a thread
// without a usable home keeps working. Only a missing program folder makes the build throw
// ("Unhandled resolver for 'executable' folder."), and the next use then tries again.
class VXPaths {
 public:
  static const std::filesystem::path& tmp();
  static const std::filesystem::path& home();
  static const std::filesystem::path& documents();
  static const std::filesystem::path& downloads();
  static const std::filesystem::path& fonts();
  static const std::filesystem::path& executable();

  // Resolves the folders of the current thread when that has not happened yet.
  static void ensureInitialized();

  VXPaths(const VXPaths&) = delete;
  VXPaths& operator=(const VXPaths&) = delete;

 private:
  VXPaths();  // the private constructor that resolves every folder in order
  static const VXPaths& _instance();
  static vx::Logger& logger();

  void _initTmp();
  void _initHome();
  void _initDocuments() { _documents = _initSubFolder("documents", "Documents"); }
  void _initDownloads() { _downloads = _initSubFolder("downloads", "Downloads"); }
  void _initFonts() { _fonts = _initSubFolder("fonts", ".fonts"); }
  std::filesystem::path _initSubFolder(const char* label, const char* name);
  void _initExecutable();

  std::filesystem::path _tmp;
  std::filesystem::path _home;
  std::filesystem::path _documents;
  std::filesystem::path _downloads;
  std::filesystem::path _fonts;
  std::filesystem::path _executable;
};
