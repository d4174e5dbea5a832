#pragma once

#include <pkg_core/vx_exception.hpp>
#include <pkg_pdflib/extensions/ffi.hpp>
#include <string>

namespace pdflib {

// The native texts of one call: taken from one arena, released when the call returns or throws.
struct NativeTexts {
  NativeArena arena;
  const char* operator()(const std::string& text) { return StringExtensions::toChar(text, arena); }
};

// A text result of `function`; a null pointer is an error, not a crash.
inline std::string decodedResult(const char* text, const char* function) {
  if (text == nullptr) throw vx::StateError(std::string(function) + " returned no text");
  return PointerExtensions::toStr(text);
}

}  // namespace pdflib
