// Any bytes as an image file to embed: PNG and JPEG decoding, their size limit and error paths.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine_error.hpp"
#include "raster_image.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const pdf_engine::RasterImage image = pdf_engine::RasterImage::decode(
        "input", std::string(reinterpret_cast<const char*>(data), size));
    // What the embedder relies on: the samples match the size the image claims.
    const auto pixels = static_cast<std::size_t>(image.width) * image.height;
    if (!image.dct && image.samples.size() != pixels * image.components) __builtin_trap();
    if (!image.alpha.empty() && image.alpha.size() != pixels) __builtin_trap();
  } catch (const pdf_engine::EngineError&) {
  }
  return 0;
}
