#pragma once

#include <cstdint>
#include <optional>

namespace pdflib {

class PdflibWrapper;
class PdiDocument;

// Makes sure that the PDF library is inside a document, which it needs to import PDFs: when
// no output document is open, it begins a scratch document in memory with one 1 x 1 page and
// ends it again in doClose. Owns nothing of the wrapper, which must outlive it.
class PdiScope {
 public:
  explicit PdiScope(PdflibWrapper& wrapper) : wrapper(wrapper) {}

  // The library's present scope as a number, or none (only the older library answers none).
  static std::optional<double> getScope(PdflibWrapper& wrapper);

  // True unless the scratch document could not be begun.
  bool doOpen();
  void doClose();
  // A new, closed document on the scope's wrapper.
  PdiDocument getDocument();

  // -1: nothing opened; -2: the library was inside a scope already; else the scratch document.
  std::int64_t handle = -1;
  PdflibWrapper& wrapper;
};

}  // namespace pdflib
