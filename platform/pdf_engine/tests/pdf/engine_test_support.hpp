#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kvtest/temp_dir.hpp"
#include "pdf_engine/pdf_engine_api.h"

namespace engine_test {

struct CommandResult {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// Runs a shell command line; arguments must come from quote().
CommandResult run(const std::string& commandLine);
std::string quote(const std::filesystem::path& path);

struct Pixel {
  int r = 0, g = 0, b = 0;
};

// One page rendered by pdftoppm at 72 dpi, so that one pixel is one point.
class Raster {
 public:
  static Raster render(const std::filesystem::path& pdf, int page = 1);
  // (x, y) in PDF default coordinates (origin bottom-left).
  Pixel at(double x, double y) const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_ = 0, height_ = 0;
  std::string rgb_;
};

::testing::AssertionResult near(const Pixel& actual, const Pixel& expected, int tolerance = 12);

// A fresh engine in a temporary folder with fonts copied from the system's font packages:
// "Sans.ttf" (Liberation Sans), "SansBold.ttf" and "Mono.ttf" (Bitstream Vera Sans Mono).
// Dates and /ID are fixed through SOURCE_DATE_EPOCH.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path file(const std::string& name) const { return dir_ / name; }
  const std::filesystem::path& fontDir() const { return fontDir_; }
  // Loads Sans through the search path.
  int loadSans();

  kvtest::TempDir dir_{"pdf_engine"};
  std::filesystem::path fontDir_;
  PDF* p = nullptr;
};

}  // namespace engine_test
