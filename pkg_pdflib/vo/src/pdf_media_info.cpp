/*
 * Reads the trim box of each page of a PDF through a temporary scope, then answers orientation
 * from the stored sizes. The scope must be open before the document, and both are closed in
 * reverse order on success and on failure.
 */
#include <filesystem>
#include <pkg_core/vx_exception.hpp>
#include <pkg_pdflib/pdflib/pdflib_wrapper.hpp>
#include <pkg_pdflib/pdi/pdi_document.hpp>
#include <pkg_pdflib/pdi/pdi_page.hpp>
#include <pkg_pdflib/pdi/pdi_scope.hpp>
#include <pkg_pdflib/vo/pdf_media_info.hpp>

namespace pdflib {

PdfMediaInfo PdfMediaInfo::fromFile(PdflibWrapper& wrapper, const std::string& file) {
  PdfMediaInfo info;
  // A missing file gives an empty list, not an error.
  if (!std::filesystem::exists(file)) return info;
  PdiScope scope(wrapper);
  if (!scope.doOpen()) throw vx::StateError("Could not begin a document to read " + file);
  PdiDocument document = scope.getDocument();
  try {
    document.doOpen(file);
    const std::int64_t count = document.getPageCount();
    for (std::int64_t i = 0; i < count; ++i) {
      PdiPage page(document, i);
      const double x0 = page.pcos_get_number("/TrimBox[0]");
      const double y0 = page.pcos_get_number("/TrimBox[1]");
      const double x1 = page.pcos_get_number("/TrimBox[2]");
      const double y1 = page.pcos_get_number("/TrimBox[3]");
      // The corners 10, 10, 110, 60 are stored as position 10, 10 and size 100 by 50.
      info.trimBoxes.emplace_back(x0, y0, x1 - x0, y1 - y0);
    }
  } catch (...) {
    // A scratch page left open would keep the wrapper in page scope for good.
    // The first failure is the one to report.
    try {
      document.doClose();
    } catch (...) {
    }
    // Has its own try block, so the scope is closed even when closing the document throws.
    try {
      scope.doClose();
    } catch (...) {
    }
    throw;
  }
  document.doClose();
  scope.doClose();
  return info;
}

// The index counts from zero. A square page has no orientation and gives unknown.
PageOrientation PdfMediaInfo::pageOrientation(std::size_t index) const {
  if (index >= trimBoxes.size()) {
    throw vx::RangeError("No page at index " + std::to_string(index) + " of " +
                         std::to_string(trimBoxes.size()));
  }
  const BoxSize& size = trimBoxes[index].size;
  if (size.width > size.height) return PageOrientation::landscape;
  if (size.width < size.height) return PageOrientation::portrait;
  return PageOrientation::unknown;
}

}  // namespace pdflib
