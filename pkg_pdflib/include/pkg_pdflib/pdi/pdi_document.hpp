#pragma once

#include <cstdint>
#include <string>

namespace pdflib {

class PdflibWrapper;

// One imported PDF, opened and closed through its wrapper (which must outlive it).
class PdiDocument {
 public:
  explicit PdiDocument(PdflibWrapper& wrapper, std::int64_t handle = -1)
      : wrapper(wrapper), handle(handle) {}

  // Closes an earlier opening, then opens `file`; true when the library handed out a handle.
  // Throws vx::Exception "File not found: <file>" without calling the library, and
  // "Invalid scope '...'" when the library is in object scope outside any document.
  bool doOpen(const std::string& file);
  void doClose();
  std::int64_t getPageCount();

  PdflibWrapper& wrapper;
  std::int64_t handle;
};

}  // namespace pdflib
