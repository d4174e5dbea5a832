// Any bytes as a PDF to import: open it, place its first page into a new document and write that.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "fuzz_file.hpp"
#include "pdf_engine.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto input = fuzzing::writeScratch(".pdf", data, size);
  const auto output = fuzzing::scratchPath("-out.pdf");
  pdf_engine::Engine engine;
  try {
    engine.beginDocument(output, "");
    const int doc = engine.openPdiDocument(input, "");
    const int page = engine.openPdiPage(doc, 1, "");
    engine.beginPage(595, 842, "");
    engine.fitPdiPage(page, 0, 0, "boxsize={595 842} fitmethod=meet");
    engine.infoPdiPage(page, "width", "");
    engine.endPage("");
    engine.closePdiPage(page);
    engine.endDocument("");
    engine.closePdiDocument(doc);
  } catch (const std::exception&) {
  }
  return 0;
}
