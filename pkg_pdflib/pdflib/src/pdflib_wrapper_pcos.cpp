// Imported documents and their pCOS queries: answered once per document, path and kind while
// the document stays open; with a pCOS twin (libraries before 10) the twin answers instead.
#include <cstdlib>
#include <memory>
#include <pkg_core/logger.hpp>
#include <pkg_core/vx_exception.hpp>
#include <pkg_core/vx_tracer_mixin.hpp>
#include <pkg_pdflib/extensions/ffi.hpp>
#include <pkg_pdflib/pdflib/pdflib_wrapper.hpp>
#include <pkg_pdflib/plop/plop_wrapper.hpp>

#include "native_call.hpp"
#include "pdflib.hpp"

namespace pdflib {

namespace {

vx::Logger& logger() { return vx::Logger::get("PdflibWrapper"); }

// A handle without an entry raises StateError, which is what happens when a document is queried or
// closed again after close_pdi_document has removed its entry.
std::int64_t twinDocument(const std::map<std::int64_t, std::int64_t>& documents, std::int64_t doc) {
  auto it = documents.find(doc);
  if (it == documents.end()) {
    throw vx::StateError("No pCOS twin document for PDI document " + std::to_string(doc));
  }
  return it->second;
}

}  // namespace

std::int64_t PdflibWrapper::open_pdi_document(const std::string& filename,
                                              const std::string& optlist) {
  trace("open_pdi_document");
  NativeArena arena;
  // The 0 is the filename length; PDFlib then takes the name as null-terminated. The arena is
  // declared before the call so that it outlives both converted strings.
  const std::int64_t doc = lib().PDF_open_pdi_document(handle("open_pdi_document"),
                                                       StringExtensions::toChar(filename, arena), 0,
                                                       StringExtensions::toChar(optlist, arena));
  // The twin opens the same file by name and gets no option list. Its own handle is filed under
  // the PDI handle, so callers keep working with a single number.
  if (_plopWrapper) _plopDocuments[doc] = _plopWrapper->open_document(filename);
  return doc;
}

void PdflibWrapper::close_pdi_document(std::int64_t doc) {
  trace("close_pdi_document");
  // Cached answers go before the handle does: should the library hand out the same number again,
  // the next document must not be given this one's answers.
  _pcosStrings.erase(doc);
  _pcosNumbers.erase(doc);
  lib().PDF_close_pdi_document(handle("close_pdi_document"), doc);
  if (_plopWrapper) {
    // The twin's handle is looked up while the entry still exists; erasing first would make
    // twinDocument throw.
    _plopWrapper->close_document(twinDocument(_plopDocuments, doc));
    _plopDocuments.erase(doc);
  }
}

std::string PdflibWrapper::pcos_get_string(std::int64_t doc, const std::string& path) {
  trace("pcos_get_string");
  if (_plopWrapper) {
    VXTracerMixin::finest(logger(), "pdflib->plop->pcos_get_string(" + path + ")");
    // This return comes before the cache, so answers from the twin are not stored in _pcosStrings.
    return _plopWrapper->pcos_get_string(twinDocument(_plopDocuments, doc), path);
  }
  VXTracerMixin::finest(logger(), "pdflib->pcos_get_string(" + path + ")");
  auto& cache = _pcosStrings[doc];
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  PDF_s* h = handle("pcos_get_string");
  NativeArena arena;
  const char* key = StringExtensions::toChar(path, arena);
  std::string answer;
  // From version 10 the path goes to the dedicated pCOS function; older libraries take the same
  // path as the key of a PDI parameter.
  if (major() >= 10) {
    answer = decodedResult(lib().PDF_pcos_get_string(h, doc, key), "PDF_pcos_get_string");
  } else {
    // The length cell is the caller's for the duration of the call; its value is not used.
    std::unique_ptr<int, decltype(&std::free)> length(static_cast<int*>(std::malloc(sizeof(int))),
                                                      &std::free);
    const char* text = lib().PDF_get_pdi_parameter(h, key, doc, -1, 0, length.get());
    length.reset();
    answer = decodedResult(text, "PDF_get_pdi_parameter");
  }
  // Storing comes last, so a call that throws leaves no entry for the path and the next query asks
  // the library again. The cached value is a std::string, independent of native memory.
  return cache.emplace(path, std::move(answer)).first->second;
}

double PdflibWrapper::pcos_get_number(std::int64_t doc, const std::string& path) {
  trace("pcos_get_number");
  if (_plopWrapper) {
    VXTracerMixin::finest(logger(), "pdflib->plop->pcos_get_number(" + path + ")");
    return _plopWrapper->pcos_get_number(twinDocument(_plopDocuments, doc), path);
  }
  VXTracerMixin::finest(logger(), "pdflib->pcos_get_number(" + path + ")");
  auto& cache = _pcosNumbers[doc];
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  PDF_s* h = handle("pcos_get_number");
  NativeArena arena;
  const char* key = StringExtensions::toChar(path, arena);
  // The version split is the same as for strings, but numbers have their own cache: a path asked
  // both as text and as number costs two native calls.
  const double answer = major() >= 10 ? lib().PDF_pcos_get_number(h, doc, key)
                                      : lib().PDF_get_pdi_value(h, key, doc, -1, 0);
  cache.emplace(path, answer);
  return answer;
}

}  // namespace pdflib
