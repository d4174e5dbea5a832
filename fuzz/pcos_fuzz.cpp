// Path queries on an imported PDF: the first line of the input is a path, the rest the document;
// the usual paths are asked as well.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "fuzz_file.hpp"
#include "pdf_engine.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  if (newline == std::string_view::npos) return 0;
  const std::string path(input.substr(0, newline));
  const auto file = fuzzing::writeScratch(".pdf", data + newline + 1, size - newline - 1);
  pdf_engine::Engine engine;
  try {
    const int doc = engine.openPdiDocument(file, "");
    for (const char* known :
         {"length:pages", "pages[0]/width", "pages[0]/height", "length:pages[0]/blocks",
          "pages[0]/blocks[0]/Name", "pages[0]/blocks[0]/Subtype", "pages[0]/blocks[0]/Rect[0]"}) {
      try {
        engine.pcosGetNumber(doc, known);
      } catch (const std::exception&) {
      }
      try {
        engine.pcosGetString(doc, known);
      } catch (const std::exception&) {
      }
    }
    try {
      engine.pcosGetNumber(doc, path);
    } catch (const std::exception&) {
    }
    engine.pcosGetString(doc, path);
  } catch (const std::exception&) {
  }
  return 0;
}
