#pragma once

#include <cstddef>
#include <pkg_pdflib/vo/trim_box.hpp>
#include <pkg_pdflib_enums/page_orientation.hpp>
#include <string>
#include <vector>

namespace pdflib {

class PdflibWrapper;

// The trim boxes of the pages of one PDF file, in page order.
class PdfMediaInfo {
 public:
  // Reads every page's trim box through a scope of `wrapper`; a missing file gives no boxes.
  static PdfMediaInfo fromFile(PdflibWrapper& wrapper, const std::string& file);

  // By the trim box of the page at `index` (from 0); vx::RangeError outside the pages.
  PageOrientation pageOrientation(std::size_t index) const;

  std::vector<TrimBox> trimBoxes;
};

}  // namespace pdflib
