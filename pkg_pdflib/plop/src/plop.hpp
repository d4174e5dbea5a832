#pragma once

#include <pkg_pdflib/pdflib/native_library.hpp>
#include <string>

namespace pdflib {

// The opened pCOS query library: found below the executable's folder (or $PKG_PDFLIB), opened
// once per construction and never closed (the platform shares the one loaded copy). Private
// to PlopWrapper.
class Plop {
 public:
  // Fails with the platform's load error when the library cannot be opened.
  Plop();

  static std::string findBinFolder();
  std::string version() const;  // "5_4_2"

  NativeLibrary& binding() { return binding_; }

  const std::string versionKey = "5_4_2";
  int major = 0;
  int minor = 0;
  int revision = 0;

 private:
  void* dylib_ = nullptr;
  NativeLibrary binding_;
};

}  // namespace pdflib
