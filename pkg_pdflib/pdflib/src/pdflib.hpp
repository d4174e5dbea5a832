#pragma once

#include <optional>
#include <pkg_pdflib/pdflib/native_library.hpp>
#include <string>

namespace pdflib {

// One opening of the PDF library: finds the binaries folder, opens the library of the version
// key, makes that version's binding and records its version numbers. A library that cannot be
// opened leaves no binding (version 0.0.0); the first call through `binding()` then fails and
// names the files that were tried. Private to PdflibWrapper; never crosses threads.
class Pdflib {
 public:
  Pdflib();
  ~Pdflib();
  Pdflib(const Pdflib&) = delete;
  Pdflib& operator=(const Pdflib&) = delete;

  // The binaries folder: the first existing candidate below the executable's folder, the
  // current folder, its parent or its grandparent (cached for the thread), else $PKG_PDFLIB or
  // "." (not cached), "../pkg_pdflib" when that does not exist.
  static std::string findBinFolder();

  // Closes the library (when a binding is held) and drops the binding; safe to repeat.
  void close();

  // The held binding; without one, a binding that refuses every call with the reason.
  NativeLibrary& binding();
  bool hasBinding() const { return binding_.has_value(); }

  const std::string versionKey;
  int major = 0;
  int minor = 0;
  int revision = 0;

  // Test seam: the version key that the next Pdflib of this thread opens instead of "10_0_0"
  // (std::nullopt restores it). Only tests choose another version.
  static void setVersionKeyForTesting(std::optional<std::string> key);

 private:
  bool open(const std::string& path);

  std::optional<NativeLibrary> binding_;
  void* dylib_ = nullptr;
  std::string unboundReason_;
  std::optional<NativeLibrary> refusing_;
};

}  // namespace pdflib
