/*
 * Runs external PDF tools for the tests and prepares the engine each test works on. Rendering
 * builds on the command runner: pdftoppm writes an image beside the PDF, which is read back into
 * memory and then sampled by page coordinates. Paths pass through the quoting function before they
 * enter a command line, since a shell interprets it. The fixture sets the fixed date and copies
 * the fonts before it creates the engine, then registers the font folder as the first search path.
 */
#include "engine_test_support.hpp"

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine_test {

CommandResult run(const std::string& commandLine) {
  CommandResult result;
  // The redirection binds to the last command of the line, so a caller passing several would lose
  // the stderr of the earlier ones.
  std::FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
  // The status is still its initial -1 here, which no exit code can equal.
  if (!pipe) return result;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  int status = pclose(pipe);
  // pclose answers a wait status, not an exit code: exit code 3 arrives as 768 and is unpacked to
  // 3. A shell ended by a signal gives -1.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string quote(const std::filesystem::path& path) {
  std::string out = "'";
  for (char c : path.string()) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one added
      // and a new one opened: it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

Raster Raster::render(const std::filesystem::path& pdf, int page) {
  // plain.pdf is rendered to plain_render.ppm in the same folder; -singlefile keeps the page
  // number out of that name. Rendering another page of the same PDF overwrites the image.
  std::filesystem::path prefix = pdf.parent_path() / (pdf.stem().string() + "_render");
  std::string pageText = std::to_string(page);
  CommandResult result = run("pdftoppm -r 72 -singlefile -f " + pageText + " -l " + pageText + " " +
                             quote(pdf) + " " + quote(prefix));
  // Poppler reports bad content on stderr and draws on; that is a failure here.
  if (result.status != 0 || result.output.find("Error") != std::string::npos) {
    throw std::runtime_error("pdftoppm failed: " + result.output);
  }
  std::string ppm = kvtest::readFile(prefix.string() + ".ppm");
  // P6 <width> <height> <max>\n<bytes>
  Raster raster;
  int maxValue = 0;
  int consumed = 0;
  // %n stores the characters read so far and is not counted in the result, hence 3.
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &raster.width_, &raster.height_, &maxValue,
                  &consumed) != 3) {
    throw std::runtime_error("pdftoppm wrote no PPM image");
  }
  // Exactly one whitespace character separates header and pixels. For "P6 300 400 255" consumed is
  // 14, so the pixels start at 15.
  raster.rgb_ = ppm.substr(static_cast<size_t>(consumed) + 1);
  return raster;
}

Pixel Raster::at(double x, double y) const {
  // floor, not a plain cast: -0.5 has to become column -1 and be rejected, where a cast would give
  // 0.
  int column = static_cast<int>(std::floor(x));
  // Image rows run from the top, PDF coordinates from the bottom. At height 400, y = 0.5 is row
  // 399, y = 399.9 is row 0 and y = 400 is row -1, which throws.
  int row = height_ - 1 - static_cast<int>(std::floor(y));
  if (column < 0 || column >= width_ || row < 0 || row >= height_) {
    throw std::out_of_range("pixel outside the page");
  }
  size_t offset =
      (static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(column)) * 3;
  // Through unsigned char, because a plain char may be signed and would turn 255 into -1.
  return {static_cast<unsigned char>(rgb_[offset]), static_cast<unsigned char>(rgb_[offset + 1]),
          static_cast<unsigned char>(rgb_[offset + 2])};
}

::testing::AssertionResult near(const Pixel& actual, const Pixel& expected, int tolerance) {
  // Each channel is judged alone and the limit is included: with tolerance 12, 243 passes against
  // 255 and 242 does not.
  if (std::abs(actual.r - expected.r) <= tolerance &&
      std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b << ") is not near ("
         << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

void EngineTest::SetUp() {
  setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  fontDir_ = dir_ / "fonts";
  std::filesystem::create_directories(fontDir_);
  const std::pair<const char*, const char*> fonts[] = {
      {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", "Sans.ttf"},
      {"/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf", "SansBold.ttf"},
      {"/usr/share/fonts/truetype/ttf-bitstream-vera/VeraMono.ttf", "Mono.ttf"}};
  for (const auto& [source, name] : fonts) {
    // Throws if the source is missing, so a machine without these font packages fails here and not
    // later in a font lookup.
    std::filesystem::copy_file(source, fontDir_ / name);
  }
  p = PDF_new();
  // A fatal failure in SetUp skips the test body, so no test runs with a null engine.
  ASSERT_NE(p, nullptr);
  PDF_set_option(p, "stringformat=utf8");
  PDF_set_option(p, ("searchpath={{" + fontDir_.string() + "}}").c_str());
}

// p may be null here, after a failed SetUp or when a test has deleted the engine itself.
void EngineTest::TearDown() { PDF_delete(p); }

int EngineTest::loadSans() { return PDF_load_font(p, "Sans", 0, "unicode", "embedding=true"); }

}  // namespace engine_test
