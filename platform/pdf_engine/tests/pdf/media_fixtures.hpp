#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine_test {

struct Rgba {
  unsigned char r, g, b, a;
};

// Image files made for a test: every pixel from `pixel(x, y)`, row 0 at the top.
void writePng(const std::filesystem::path& file, int width, int height,
              const std::function<Rgba(int, int)>& pixel);
void writeJpeg(const std::filesystem::path& file, int width, int height,
               const std::function<Rgba(int, int)>& pixel);

}  // namespace engine_test
