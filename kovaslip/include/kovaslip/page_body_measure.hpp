#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pkg_pdflib/generator/controller/dict_data.hpp"
#include "pkg_pdflib/pdflib/pdflib_wrapper.hpp"

// Tells whether the paragraphs of a packing-slip page fit the page's body frame, as the text flow
// of the play lays them out: the same text, style sheet, fonts, frame and fit options, fitted
// blind on a page of a scratch document that is never written.
class PageBodyMeasure {
 public:
  // Opens the scratch document on the wrapper, which must not be in a document.
  explicit PageBodyMeasure(pdflib::PdflibWrapper& wrapper);
  // Closes the scratch document; the wrapper can then begin the real one.
  ~PageBodyMeasure();
  PageBodyMeasure(const PageBodyMeasure&) = delete;
  PageBodyMeasure& operator=(const PageBodyMeasure&) = delete;

  bool fits(const std::vector<std::string>& paragraphs);

 private:
  void beginScratch();
  void endScratch();

  pdflib::PdflibWrapper& wrapper_;
  pdflib::generator::DictData dict_;
  int measured_ = 0;
};
