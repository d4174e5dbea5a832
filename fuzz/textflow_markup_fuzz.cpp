// Any text as text flow markup (inline option lists, macros, character references), the first
// line of the input taken as the create options.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "engine_error.hpp"
#include "textflow.hpp"

namespace {

// Stands in for real fonts with constant sizes, so that a result depends on the input alone and no
// font file is needed.
class FixedMetrics : public pdf_engine::FlowMetrics {
 public:
  double advance(int, char32_t c) const override { return c == U' ' ? 250 : 500; }
  double ascender(int) const override { return 800; }
  double descender(int) const override { return -200; }
  double capHeight(int) const override { return 700; }
  double xHeight(int) const override { return 500; }
  // Handle 0 is the one font handle given out; another name in the markup takes the parser's error
  // path.
  int font(const std::string& name, const std::string&) override {
    if (name == "F") return 0;
    throw pdf_engine::EngineError("Font '" + name + "' not found");
  }
  int spotColor(const std::string& name) const override {
    throw pdf_engine::EngineError("Unknown spot colour '" + name + "'");
  }
  bool hasSpotColor(int) const override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t newline = input.find('\n');
  // Without a newline the whole input is text and the options stay empty; "a\nb" gives options "a"
  // and text "b".
  const std::string_view options =
      newline == std::string_view::npos ? std::string_view() : input.substr(0, newline);
  const std::string_view text =
      newline == std::string_view::npos ? input : input.substr(newline + 1);
  FixedMetrics metrics;
  try {
    // The fixed options come first so that a font and size are set even when the input gives none;
    // F is the name FixedMetrics accepts.
    pdf_engine::parseTextflow(text, std::string("fontname=F fontsize=10 ") + std::string(options),
                              metrics);
  } catch (const std::exception&) {
  }
  return 0;
}
