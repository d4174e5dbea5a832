// Any bytes as an SVG file, drawn (by the svg-render program beside this one) and imported as
// the engine does for load_graphics.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "fuzz_file.hpp"
#include "pdf_engine.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto svg = fuzzing::writeScratch(".svg", data, size);
  pdf_engine::Engine engine;
  try {
    engine.beginDocument("", "");
    const int graphics = engine.loadGraphics("svg", svg, "");
    engine.beginPage(595, 842, "");
    engine.fitGraphics(graphics, 10, 10, "boxsize={200 200} fitmethod=meet");
    engine.endPage("");
    engine.endDocument("");
  } catch (const std::exception&) {
  }
  return 0;
}
