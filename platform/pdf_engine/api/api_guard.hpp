#pragma once
// The error policy around an engine call, shared by every exported C entry point.
#include <stdexcept>
#include <string>
#include <string_view>

#include "pdf_engine.hpp"
#include "pdf_engine/pdf_engine_api.h"

// The same layout as in pdf_api.cpp: the handle is the engine.
struct PDF_s {
  pdf_engine::Engine engine;
};

namespace pdf_engine_api {

inline std::string_view text(const char* s) { return s ? std::string_view(s) : std::string_view(); }

// Runs `body`; on failure keeps the message and then throws it (errorpolicy=exception) or
// answers `failed` (errorpolicy=return).
template <typename R, typename F>
R guarded(PDF* p, const char* function, R failed, F&& body) {
  if (!p) return failed;
  std::string message;
  try {
    return body(p->engine);
  } catch (const std::exception& e) {
    message = std::string(function) + ": " + e.what();
  }
  p->engine.recordError(message);
  if (p->engine.errorPolicy() == pdf_engine::ErrorPolicy::Exception) {
    throw std::runtime_error(message);
  }
  return failed;
}

template <typename F>
void guardedVoid(PDF* p, const char* function, F&& body) {
  guarded(p, function, 0, [&body](pdf_engine::Engine& e) {
    body(e);
    return 0;
  });
}

}  // namespace pdf_engine_api
