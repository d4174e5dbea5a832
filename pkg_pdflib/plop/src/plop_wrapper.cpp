/*
 * Wraps the PLOP library behind calls that take and return C++ values. The constructor loads the
 * library and creates the native object whose handle_ goes into each later native call. Answers to
 * pCOS queries are cached per document and path until close_document or delete_ drops them.
 */
#include <pkg_core/logger.hpp>
#include <pkg_core/vx_exception.hpp>
#include <pkg_core/vx_tracer_mixin.hpp>
#include <pkg_pdflib/extensions/ffi.hpp>
#include <pkg_pdflib/plop/plop_wrapper.hpp>

#include "native_call.hpp"
#include "plop.hpp"

namespace pdflib {

namespace {

vx::Logger& logger() { return vx::Logger::get("PlopWrapper"); }

void trace(const char* operation) {
  VXTracerMixin::trace(logger(), {.context = operation, .message = std::nullopt});
}

}  // namespace

PlopWrapper::PlopWrapper() {
  trace("PlopWrapper");
  // The library must be loaded and bound before PLOP_new can be called through it.
  _plop = std::make_unique<Plop>();
  handle_ = _plop->binding().PLOP_new();
  logger().info("PLOP " + version() + " (wrapper)");
}

// Defined here, where plop.hpp is included, because destroying _plop needs the complete type.
PlopWrapper::~PlopWrapper() = default;

std::string PlopWrapper::actualVersion() const { return _plop->version(); }

std::string PlopWrapper::version() const {
  std::string text = actualVersion();
  for (char& c : text) {
    // Turns 5_4_2 into 5.4.2.
    if (c == '_') c = '.';
  }
  return text;
}

std::int64_t PlopWrapper::open_document(const std::string& filename) {
  trace("open_document");
  // The arena lives to the end of the method, so the converted texts last through the native call.
  NativeArena arena;
  return _plop->binding().PLOP_open_document(handle_, StringExtensions::toChar(filename, arena), 0,
                                             StringExtensions::toChar("", arena));
}

void PlopWrapper::close_document(std::int64_t doc) {
  trace("close_document");
  // Forgetting the answers here keeps a later document that gets the same number from being served
  // old ones.
  strings_.erase(doc);
  numbers_.erase(doc);
  NativeArena arena;
  _plop->binding().PLOP_close_document(handle_, doc, StringExtensions::toChar("", arena));
}

std::string PlopWrapper::pcos_get_string(std::int64_t doc, const std::string& path) {
  trace("pcos_get_string");
  auto& cache = strings_[doc];
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  NativeArena arena;
  std::string answer = decodedResult(
      _plop->binding().PLOP_pcos_get_string(handle_, doc, StringExtensions::toChar(path, arena)),
      "PLOP_pcos_get_string");
  // Reached only when the native call and the decoding succeeded, so a failure is not cached and
  // the next request asks again.
  return cache.emplace(path, std::move(answer)).first->second;
}

double PlopWrapper::pcos_get_number(std::int64_t doc, const std::string& path) {
  trace("pcos_get_number");
  auto& cache = numbers_[doc];
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  NativeArena arena;
  double answer =
      _plop->binding().PLOP_pcos_get_number(handle_, doc, StringExtensions::toChar(path, arena));
  cache.emplace(path, answer);
  return answer;
}

void PlopWrapper::delete_() {
  trace("delete");
  // Cached answers belong to documents of the native object, so they go together with it.
  strings_.clear();
  numbers_.clear();
  _plop->binding().PLOP_delete(handle_);
}

}  // namespace pdflib
