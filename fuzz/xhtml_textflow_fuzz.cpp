// Any text as the XHTML-like markup of a text token, converted to text flow markup. The first
// line of the input is the document's stylesheet, the rest the markup.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "pkg_pdflib/generator/controller/dict_data.hpp"
#include "pkg_pdflib/generator/text/xhtml_handler.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  pdflib::generator::DictData dict;
  if (newline != std::string_view::npos) dict.stylesheet = std::string(input.substr(0, newline));
  const std::string markup(newline == std::string_view::npos ? input : input.substr(newline + 1));
  // Fonts the stylesheet may name, so that the bold and italic variants are looked up.
  for (const char* font : {"Arial", "ArialBold", "ArialItalic", "ArialBoldItalic"}) {
    dict.fontHandles.set(font, 1);
    dict.fontEncodings.set(font, "unicode");
  }
  pdflib::generator::XhtmlHandler handler(
      dict, [](const std::string& color) { return "{" + color + "}"; });
  try {
    handler.getPdflibText(markup, "xhtml");
  } catch (const std::exception&) {
  }
  return 0;
}
