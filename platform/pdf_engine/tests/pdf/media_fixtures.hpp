#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine_test {

struct Rgba {
  unsigned char r, g, b, a;
};

// Image files made for a test: every pixel from `pixel(x, y)`, row 0 at the top.
void writePng(const std::filesystem::path& file, int width, int height,
              const std::function<Rgba(int, int)>& pixel);
void writeJpeg(const std::filesystem::path& file, int width, int height,
               const std::function<Rgba(int, int)>& pixel);

// A rectangle filled in an RGB colour (components 0..1).
struct FilledRect {
  double x, y, width, height;
  double r, g, b;
};

// A one-page PDF of `width` x `height` points with `rects` filled on it, written by the engine.
void writeRectsPdf(const std::filesystem::path& file, double width, double height,
                   const std::vector<FilledRect>& rects);

}  // namespace engine_test
