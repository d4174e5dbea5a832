#pragma once

#include <string>

namespace pdf_engine {

// A raster image file read for embedding: PNG pixels decoded to 8-bit samples (alpha split off
// for a soft mask), JPEG kept as its compressed bytes, which PDF shows as they are.
struct RasterImage {
  std::string type;  // "png" or "jpeg"
  int width = 0;
  int height = 0;
  int components = 0;          // 1 gray, 3 RGB, 4 CMYK
  bool dct = false;            // `samples` holds the JPEG file itself
  bool adobeInverted = false;  // CMYK JPEGs from Adobe tools store inverted samples
  std::string samples;         // width * height * components bytes unless dct
  std::string alpha;           // width * height bytes, empty without transparency
  double resX = 0, resY = 0;   // pixels per inch, 0 when the file does not say

  // The most pixels an image may have: 8192 x 8192, well above a page at print resolution.
  static constexpr unsigned long long kMaxPixels = 1ull << 26;

  // Reads `path`, recognising the format by its first bytes. Throws EngineError, also for an
  // image larger than kMaxPixels and for damaged or truncated data.
  static RasterImage read(const std::string& path);
  // The same for bytes already read; `path` only names the file in errors.
  static RasterImage decode(const std::string& path, std::string data);
};

}  // namespace pdf_engine
