// Our engine against cairo's PDF surface on two loads: many A4 pages of short text lines drawn
// line by line, and packing-slip pages (a bold heading, article lines in a monospaced font padded
// with dots, a small footer) set as text flows the way the slip's player sets them.
// Targets: at least as fast as cairo; on slip pages a file of at most 0.75x cairo's size.
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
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
// With the first line at 50 and steps of 12.5, the sixtieth sits at 787.5, still on the 842-point
// page; a larger count must be checked against that height.
constexpr int kLines = 60;
constexpr int kSlipPages = 1000;
constexpr int kSlipArticles = 57;
constexpr double kWidth = 595.0, kHeight = 842.0;
constexpr double kSlipGoal = 0.75;
const char* kFontFolder = "/usr/share/fonts/truetype/liberation2";
const char* kMonoFolder = "/usr/share/fonts/truetype/ttf-bitstream-vera";

std::string lineText(int page, int line) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer,
                "\u2022 Store %04d article %02d: Poster A1 campaign %d .............. %dx",
                page % 500, line, page % 7, line % 13 + 1);
  return buffer;
}

// The slip's lines: a store heading, article names padded with dots to 80 characters and a
// quantity, a footer with em spaces. Names carry the accents and signs real campaigns have.
std::string slipHeading(int page) {
  // The count in brackets is text that varies with the page, not the number of article lines: page
  // 3 reads 1003, De Smet & Zn (3 artikelen).
  static const char* towns[] = {"Zoë's Boetiek", "Café Brückner", "Maison Rénée", "De Smet & Zn",
                                "Ærø Handel"};
  return std::to_string(1000 + page) + ", " + towns[page % 5] + " (" + std::to_string(page % 40) +
         " artikelen)";
}

std::string slipArticle(int page, int line) {
  static const char* items[] = {"Poster A1 najaar",      "Raamsticker 50x70 cm",
                                "Schapkaart € 2,99",     "Vloersticker rond Ø 60",
                                "Folder 'Crème brûlée'", "Wobbler geel (dubbelzijdig)",
                                "Kassastrook étagère",   "Display karton 3-vaks"};
  std::string name = std::string(items[(page + line) % 8]) + " v" + std::to_string(line % 4 + 1);
  // Padded to 80 characters as the slip counts them (UTF-16 code units; all of these are one).
  size_t characters = 0;
  // UTF-8 continuation bytes have 10 as their top bits and are skipped, so é counts once. Counting
  // bytes would give accented names too few dots and push their quantities out of line in the
  // monospaced font.
  for (unsigned char c : name) characters += (c & 0xC0) != 0x80;
  // The subtraction is unsigned, so a name must stay within 80 characters; the longest here has
  // 30, version included.
  name.append(80 - characters, '.');
  return "\u2022 " + name + " " + std::to_string((page * 7 + line) % 25 + 1) + "x";
}

std::string slipFooter(int page) {
  return "Duvivedor_campagne2025\u2003-\u2003" + std::to_string(page + 1) + " / " +
         std::to_string(kSlipPages);
}

// Sans, SansBold and Mono are names tied to font files here. The font loads and the textflow
// macros refer to them, so this runs before either, and a renamed alias must change in all three
// places.
void configureFonts(PDF* p) {
  PDF_set_option(p,
                 (std::string("searchpath={{") + kFontFolder + "} {" + kMonoFolder + "}}").c_str());
  PDF_set_option(p, "fontoutline={{Sans}={LiberationSans-Regular.ttf}}");
  PDF_set_option(p, "fontoutline={{SansBold}={LiberationSans-Bold.ttf}}");
  PDF_set_option(p, "fontoutline={{Mono}={VeraMono.ttf}}");
}

// The clock covers everything from creating the PDF object to deleting it, text building included,
// as in the other writers, so the times can be compared.
double writeEngine(const std::string& file, const std::string& options) {
  auto start = std::chrono::steady_clock::now();
  PDF* p = PDF_new();
  configureFonts(p);
  PDF_begin_document(p, file.c_str(), 0, options.c_str());
  int font = PDF_load_font(p, "Sans", 0, "unicode", "embedding=true");
  for (int page = 0; page < kPages; ++page) {
    // With topdown=true, y grows downwards from the top edge as in cairo, so both line loads use
    // the same coordinates.
    PDF_begin_page_ext(p, kWidth, kHeight, "topdown=true");
    // A PDF page starts without a selected font, so the font is loaded once for the document but
    // set on each page.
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

double writeEngineSlip(const std::string& file, const std::string& options) {
  auto start = std::chrono::steady_clock::now();
  PDF* p = PDF_new();
  configureFonts(p);
  PDF_begin_document(p, file.c_str(), 0, options.c_str());
  // The handles are not kept, because the flows pick their fonts by name through the macros.
  for (const char* name : {"Mono", "Sans", "SansBold"}) {
    PDF_load_font(p, name, 0, "unicode", "embedding=true");
  }
  // Each flow's text starts with these definitions, so h1, p and footer are known before their
  // first use. Parsing them twice a page is part of the measured time.
  const std::string macros =
      "<macro {\nh1 {fontname=SansBold fontsize=14 leading=16 encoding=unicode charref=true}\n"
      "p {fontname=Mono fontsize=10 leading=12.5 encoding=unicode charref=true}\n"
      "footer {fontname=Sans fontsize=8 leading=10 encoding=unicode charref=true}\n}>";
  const double left = 28.35, right = 566.93;
  for (int page = 0; page < kSlipPages; ++page) {
    // Here y grows upwards: the body box hangs from 813.54 and the footer box from 28.35 above the
    // bottom edge.
    PDF_begin_page_ext(p, kWidth, kHeight, "topdown=false");
    std::string footer = macros + "<&footer>" + slipFooter(page);
    // 0x3c is the < sign, which opens inline options, so headings, articles and footers must not
    // contain one.
    int flow = PDF_create_textflow(p, footer.c_str(), 0, "begoptlistchar=0x3c");
    PDF_fit_textflow(p, flow, left, 0, right, 28.35, "showborder=false");
    std::string body = macros + "<&h1>" + slipHeading(page) + "\n<&p>";
    for (int line = 0; line < kSlipArticles; ++line) {
      // The line break before the first article follows the one after the heading and leaves an
      // empty line. Heading, empty line and 57 articles take 16 + 58 x 12.5 = 741 points, ending
      // at 72.54, above the footer. The body box itself reaches down to 0, so many more articles
      // would run into the footer.
      body += "\n<&p>" + slipArticle(page, line);
    }
    flow = PDF_create_textflow(p, body.c_str(), 0, "begoptlistchar=0x3c");
    PDF_fit_textflow(p, flow, left, 0, right, 813.54, "showborder=false");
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
  // Finishing the surface writes out the rest of the PDF, so it must come before the clock is read
  // and the file size taken.
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The same fonts files as the engine's, opened through FreeType so that no font matching
// stands in another font.
double writeCairoSlip(const std::string& file) {
  auto start = std::chrono::steady_clock::now();
  FT_Library library = nullptr;
  FT_Init_FreeType(&library);
  std::vector<FT_Face> ftFaces;
  std::vector<cairo_font_face_t*> faces;
  // The order matters: the drawing code below picks faces by index, 0 for articles, 1 for the
  // footer and 2 for the heading.
  for (std::string path : {std::string(kMonoFolder) + "/VeraMono.ttf",
                           std::string(kFontFolder) + "/LiberationSans-Regular.ttf",
                           std::string(kFontFolder) + "/LiberationSans-Bold.ttf"}) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
      std::fprintf(stderr, "cannot open %s\n", path.c_str());
      std::exit(1);
    }
    ftFaces.push_back(face);
    faces.push_back(cairo_ft_font_face_create_for_ft_face(face, 0));
  }
  cairo_surface_t* surface = cairo_pdf_surface_create(file.c_str(), kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  const double left = 28.35;
  for (int page = 0; page < kSlipPages; ++page) {
    cairo_set_font_face(cr, faces[2]);
    cairo_set_font_size(cr, 14);
    cairo_move_to(cr, left, 42);
    cairo_show_text(cr, slipHeading(page).c_str());
    cairo_set_font_face(cr, faces[0]);
    cairo_set_font_size(cr, 10);
    for (int line = 0; line < kSlipArticles; ++line) {
      // The first article lies 28.5 below the heading at 42, the 16 + 12.5 that heading and empty
      // line take in the engine's flow.
      cairo_move_to(cr, left, 70.5 + line * 12.5);
      cairo_show_text(cr, slipArticle(page, line).c_str());
    }
    cairo_set_font_face(cr, faces[1]);
    cairo_set_font_size(cr, 8);
    cairo_move_to(cr, left, 822);
    cairo_show_text(cr, slipFooter(page).c_str());
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  // Cairo borrows the FreeType faces without owning them, so they are closed after cairo's own
  // font faces, and the library last.
  for (cairo_font_face_t* face : faces) cairo_font_face_destroy(face);
  for (FT_Face face : ftFaces) FT_Done_Face(face);
  FT_Done_FreeType(library);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  // mkdtemp replaces the X characters in place, so this has to be a writable array.
  char folderTemplate[] = "/tmp/pdf_engine_bench_XXXXXX";
  if (!mkdtemp(folderTemplate)) return 1;
  std::filesystem::path folder(folderTemplate);
  struct Run {
    std::string name;
    double seconds;
    std::uintmax_t bytes;
  };
  const std::string appOptions =
      "compatibility=1.7 optimize=true linearize=true objectstreams={other} openmode=layers";
  // Ratios are taken against the first run, so cairo must be measured first in each list. Below 1
  // means faster or smaller: 600,000 bytes against 1,000,000 gives 0.60.
  auto report = [](const char* title, const std::vector<Run>& runs) {
    std::printf("%s\n", title);
    for (const Run& run : runs) {
      std::printf("  %-28s %8.3f s %10ju bytes   time ratio to cairo %.2f   size ratio %.2f\n",
                  run.name.c_str(), run.seconds, run.bytes, run.seconds / runs[0].seconds,
                  static_cast<double>(run.bytes) / static_cast<double>(runs[0].bytes));
    }
  };
  // The writer returns its own time. The size is read afterwards, so the file must be complete by
  // then; file_size throws if there is none.
  auto measure = [&](std::vector<Run>& runs, const char* name, const char* fileName, auto write) {
    std::string file = (folder / fileName).string();
    double seconds = write(file);
    runs.push_back({name, seconds, std::filesystem::file_size(file)});
  };

  std::vector<Run> lines;
  measure(lines, "cairo PDF surface", "cairo.pdf", writeCairo);
  measure(lines, "engine, default options", "engine.pdf",
          [](const std::string& f) { return writeEngine(f, ""); });
  measure(lines, "engine, application options", "engine_app.pdf",
          [&](const std::string& f) { return writeEngine(f, appOptions); });

  std::vector<Run> slips;
  measure(slips, "cairo PDF surface", "cairo_slip.pdf", writeCairoSlip);
  measure(slips, "engine, default options", "engine_slip.pdf",
          [](const std::string& f) { return writeEngineSlip(f, ""); });
  measure(slips, "engine, application options", "engine_slip_app.pdf",
          [&](const std::string& f) { return writeEngineSlip(f, appOptions); });

  char title[128];
  std::snprintf(title, sizeof title, "Text lines: %d pages x %d lines", kPages, kLines);
  report(title, lines);
  std::snprintf(title, sizeof title, "Slip pages: %d pages x (heading, %d articles, footer)",
                kSlipPages, kSlipArticles);
  report(title, slips);

  bool met = true;
  // Starts at 1 to skip the cairo baseline. Both engine runs must pass: with cairo at 2,000,000
  // bytes, each may reach 1,500,000. Times are printed but not judged.
  for (size_t i = 1; i < slips.size(); ++i) {
    met = met &&
          static_cast<double>(slips[i].bytes) <= kSlipGoal * static_cast<double>(slips[0].bytes);
  }
  std::printf("Goal: slip pages at most %.2fx cairo's size: %s\n", kSlipGoal,
              met ? "met" : "NOT met");
  // Setting the variable is enough, whatever its value, since getenv returns null just for an
  // unset one.
  if (std::getenv("KEEP_BENCH_PDFS")) {
    std::printf("PDFs kept in %s\n", folder.c_str());
  } else {
    std::filesystem::remove_all(folder);
  }
  return 0;
}
