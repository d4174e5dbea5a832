#pragma once

#include <string>

namespace pdf_engine {

// An SVG file drawn into a one-page PDF in memory, which the engine imports like a PDF page.
struct SvgGraphic {
  std::string pdf;
  double width = 0, height = 0;  // points

  // Throws EngineError when the file cannot be read or has no size.
  static SvgGraphic render(const std::string& path);
};

}  // namespace pdf_engine
