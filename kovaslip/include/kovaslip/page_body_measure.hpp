#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "pkg_pdflib/generator/controller/dict_data.hpp"
#include "pkg_pdflib/pdflib/pdflib_wrapper.hpp"

// Tells whether the paragraphs of a packing-slip page fit the page's body frame, as the text flow
// of the play lays them out: the same text, style sheet, fonts, frame and fit options, fitted
// blind on a page of a scratch document that is never written.
//
// The style sheet gives every paragraph a fixed leading, so a page none of whose paragraphs can
// wrap is as tall as any other page of the same markup: such pages are measured once per markup
// (`Reuse::shapes`). A paragraph counts as unable to wrap when its line, by the advance of each of
// its characters in every font file the play may take, stays inside the frame.
class PageBodyMeasure {
 public:
  enum class Reuse { shapes, none };

  // Opens the scratch document on the wrapper, which must not be in a document.
  explicit PageBodyMeasure(pdflib::PdflibWrapper& wrapper, Reuse reuse = Reuse::shapes);
  // Closes the scratch document; the wrapper can then begin the real one.
  ~PageBodyMeasure();
  PageBodyMeasure(const PageBodyMeasure&) = delete;
  PageBodyMeasure& operator=(const PageBodyMeasure&) = delete;

  bool fits(const std::vector<std::string>& paragraphs);

  // How many pages were laid out in the scratch document (the rest were known by their markup).
  int laidOut() const { return laidOut_; }

 private:
  // Tags whose font is not known are missing: their paragraphs are always laid out.
  struct TagFont {
    double size = 0;
    std::string fontname;
  };
  class FontFaces;

  void beginScratch();
  void endScratch();
  bool layOut(const std::vector<std::string>& paragraphs);
  // The page's markup with its texts left out, or "" when a paragraph could wrap.
  std::string shapeOf(const std::vector<std::string>& paragraphs);
  // The same of one paragraph, ending in a line break; "" when it could wrap.
  std::string paragraphShape(const std::string& paragraph);

  pdflib::PdflibWrapper& wrapper_;
  pdflib::generator::DictData dict_;
  std::map<std::string, TagFont> tagFonts_;
  std::map<std::string, bool> fitsByShape_;
  std::unordered_map<std::string, std::string> paragraphShapes_;
  Reuse reuse_;
  std::unique_ptr<FontFaces> faces_;
  std::set<std::string> unknownFonts_;
  int laidOut_ = 0;
};
