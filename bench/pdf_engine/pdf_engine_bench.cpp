// Our engine against cairo's PDF surface on the packing slip's load: many A4 pages of short text
// lines. Target: at least as fast as cairo, with a smaller file.
#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pdf_engine/pdf_engine_api.h"

namespace {

constexpr int kPages = 1000;
constexpr int kLines = 60;
constexpr double kWidth = 595.0, kHeight = 842.0;
const char* kFontFolder = "/usr/share/fonts/truetype/liberation2";

std::string lineText(int page, int line) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer,
                "\u2022 Store %04d article %02d: Poster A1 campaign %d .............. %dx",
                page % 500, line, page % 7, line % 13 + 1);
  return buffer;
}

double writeEngine(const std::string& file, const std::string& options) {
  auto start = std::chrono::steady_clock::now();
  PDF* p = PDF_new();
  PDF_set_option(p, (std::string("searchpath={{") + kFontFolder + "}}").c_str());
  PDF_set_option(p, "fontoutline={{Sans}={LiberationSans-Regular.ttf}}");
  PDF_begin_document(p, file.c_str(), 0, options.c_str());
  int font = PDF_load_font(p, "Sans", 0, "unicode", "embedding=true");
  for (int page = 0; page < kPages; ++page) {
    PDF_begin_page_ext(p, kWidth, kHeight, "topdown=true");
    PDF_setfont(p, font, 10);
    for (int line = 0; line < kLines; ++line) {
      PDF_show_xy(p, lineText(page, line).c_str(), 40, 50 + line * 12.5);
    }
    PDF_end_page_ext(p, "");
  }
  PDF_end_document(p, "");
  PDF_delete(p);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double writeCairo(const std::string& file) {
  auto start = std::chrono::steady_clock::now();
  cairo_surface_t* surface = cairo_pdf_surface_create(file.c_str(), kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 10);
  for (int page = 0; page < kPages; ++page) {
    for (int line = 0; line < kLines; ++line) {
      cairo_move_to(cr, 40, 50 + line * 12.5);
      cairo_show_text(cr, lineText(page, line).c_str());
    }
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  char folderTemplate[] = "/tmp/pdf_engine_bench_XXXXXX";
  if (!mkdtemp(folderTemplate)) return 1;
  std::filesystem::path folder(folderTemplate);
  struct Run {
    const char* name;
    double seconds;
    std::uintmax_t bytes;
  };
  std::vector<Run> runs;
  auto measure = [&](const char* name, const std::string& file, double seconds) {
    runs.push_back({name, seconds, std::filesystem::file_size(file)});
  };
  std::string engineFile = (folder / "engine.pdf").string();
  std::string appFile = (folder / "engine_app.pdf").string();
  std::string cairoFile = (folder / "cairo.pdf").string();
  measure("cairo PDF surface", cairoFile, writeCairo(cairoFile));
  measure("engine, default options", engineFile, writeEngine(engineFile, ""));
  measure("engine, application options", appFile,
          writeEngine(appFile,
                      "compatibility=1.7 optimize=true linearize=true objectstreams={other} "
                      "openmode=layers"));

  std::printf("%d pages x %d lines\n", kPages, kLines);
  for (const Run& run : runs) {
    std::printf("%-30s %8.3f s %10ju bytes   time ratio to cairo %.2f   size ratio %.2f\n",
                run.name, run.seconds, run.bytes, run.seconds / runs[0].seconds,
                static_cast<double>(run.bytes) / static_cast<double>(runs[0].bytes));
  }
  std::filesystem::remove_all(folder);
  return 0;
}
