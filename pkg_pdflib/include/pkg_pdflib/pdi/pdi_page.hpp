#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace pdflib {

class PdiDocument;

// One page of an imported document, counted from 0, with its own cache of pCOS numbers.
class PdiPage {
 public:
  PdiPage(PdiDocument& document, std::int64_t pageIndex)
      : document(document), pageIndex(pageIndex) {}

  double getHeight();

  PdiDocument& document;
  const std::int64_t pageIndex;

 private:
  friend class PdfMediaInfo;
  // The number at "pages[<index>]" + key (key starts with "/"): 0 for an absent entry, fails
  // with "Unknown type <type>" for a value that is neither number nor boolean.
  double pcos_get_number(const std::string& key);

  std::map<std::string, double> numberCache;
};

}  // namespace pdflib
