/*
 * Places images, PDF pages and SVG drawings on a single page and checks the recorded calls that
 * position, fit and release them. The helpers create small files, wrap the elements in a document
 * and cut out the calls between the first save and the page end. The fake library never reads the
 * files, so it is enough that they exist. Errors arrive as listener events between the page
 * events, which shows that the play went on after them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <pkg_pdflib_tokens/document.hpp>
#include <pkg_pdflib_tokens/image.hpp>
#include <pkg_pdflib_tokens/page.hpp>
#include <pkg_pdflib_tokens/pdf.hpp>
#include <pkg_pdflib_tokens/svg.hpp>

#include "player_test_support.hpp"

using namespace pdflibtest;
using testing::ElementsAre;

namespace {

// The children are drawn in the order given. Page and root keep their default fields, so what
// differs between tests comes from the placed elements alone.
std::shared_ptr<tok::Pdflib> onePage(const kvtest::TempDir& temp, pdflib::TokenList children) {
  tok::DocumentFields fields;
  fields.tempdirname = "/t";
  auto page = std::make_shared<tok::Page>(std::move(children));
  auto document = std::make_shared<tok::Document>(pdflib::TokenList{page},
                                                  (temp / "r.pdf").string(), "", fields);
  return std::make_shared<tok::Pdflib>(pdflib::TokenList{document}, 0, tok::PdflibFields{});
}

// The calls from the first save of the page's content on, without the page's end.
std::vector<std::string> placed(const PlayerFixture& f, const std::string& from) {
  // Once the start is found, everything up to the first page end is kept apart from PDF_get_
  // calls, which only query the library. Having a single page matters, since the loop stops at the
  // first page end.
  std::vector<std::string> out;
  bool on = false;
  for (const auto& line : f.calls()) {
    if (line.rfind(from, 0) == 0) on = true;
    if (line.rfind("PDF_end_page", 0) == 0) break;
    if (on && line.rfind("PDF_get_", 0) != 0) out.push_back(line);
  }
  return out;
}

std::string touch(const kvtest::TempDir& temp, const std::string& name) {
  const auto path = (temp / name).string();
  // The stream is a temporary that closes at the end of the statement, so the file is complete on
  // disk before the play looks for it.
  std::ofstream(path) << "x";
  return path;
}

TEST(PlayerPlacedFileTest, ImageIsMovedTurnedScaledAndFittedWithItsMatchboxAndReusedByName) {
  PlayerFixture f;
  const auto logo = touch(f.temp, "logo.png");
  f.fake.answer("PDF_load_image", "3");
  f.fake.answer("PDF_create_gstate", "7");
  auto first = std::make_shared<tok::Image>(tok::ImageFields{
      .name = "logo", .filename = logo, .x = 10, .y = 20, .width = 100, .height = 50});
  // The second image has the same name but another file, and that file exists. Its path is still
  // absent from the calls, because the name finds the image that is already loaded.
  auto second =
      std::make_shared<tok::Image>(tok::ImageFields{.name = "logo",
                                                    .filename = touch(f.temp, "other.png"),
                                                    .width = 1,
                                                    .height = 2,
                                                    .alpha = 0.5,
                                                    .options = "fitmethod=meet"});
  f.play(onePage(f.temp, {first, second}));
  // Both fits use handle 3 from the single load. Save and restore enclose each image, so the
  // second starts from the untouched origin instead of 10, 20. Only the image with an alpha gets a
  // graphics state, and its own fitmethod takes the place of the default auto.
  EXPECT_THAT(
      placed(f, "PDF_save"),
      ElementsAre(
          "PDF_save(h)", "PDF_load_image(h, \"auto\", \"" + logo + "\", 0, \"\")",
          "PDF_translate(h, 10, 20)", "PDF_rotate(h, 0)", "PDF_scale(h, 1, 1)",
          "PDF_fit_image(h, 3, 0, 0, \"fitmethod=auto matchbox={name={logo}} boxsize={100.0 "
          "50.0}\")",
          "PDF_restore(h)", "PDF_save(h)", "PDF_create_gstate(h, \"opacityfill=0.5\")",
          "PDF_set_gstate(h, 7)", "PDF_translate(h, 0, 0)", "PDF_rotate(h, 0)",
          "PDF_scale(h, 1, 1)",
          "PDF_fit_image(h, 3, 0, 0, \"fitmethod=meet matchbox={name={logo}} boxsize={1.0 2.0}\")",
          "PDF_restore(h)"));
}

TEST(PlayerPlacedFileTest, PdfPageIsImportedIntoItsBoxAndAFailedDocumentIsNotOpenedAgain) {
  PlayerFixture f;
  const auto report = touch(f.temp, "report.pdf");
  touch(f.temp, "broken.pdf");
  // The answers are tied to the full call text, so one path opens as document 4 and the other
  // returns -1, the library's value for a failure.
  f.fake.answer("PDF_open_pdi_document(h, \"" + report + "\", 0, \"inmemory=false\")", "4");
  f.fake.answer("PDF_open_pdi_document(h, \"" + (f.temp / "broken.pdf").string() +
                    "\", 0, \"inmemory=false\")",
                "-1");
  f.fake.answer("PDF_open_pdi_page", "5");
  // The upper-case extension must lead to the file created as report.pdf, and to the same open
  // document as the name without an extension further down.
  auto page =
      std::make_shared<tok::Pdf>(tok::PdfFields{.filename = (f.temp / "report.PDF").string(),
                                                .page = 2,
                                                .x = 5,
                                                .width = 200,
                                                .height = 100,
                                                .pdiusebox = "crop"});
  // With no width or height the element's own box is 0 by 0, which is reported, but the page is
  // still placed with the boxsize from the options. The run of spaces in them shrinks to one.
  auto given = std::make_shared<tok::Pdf>(tok::PdfFields{
      .filename = (f.temp / "report").string(), .options = "boxsize={10 10}   position=center"});
  auto broken = std::make_shared<tok::Pdf>(
      tok::PdfFields{.filename = (f.temp / "broken").string(), .width = 1, .height = 1});
  // This repeats the element above, so that the second attempt meets a source already known to
  // fail.
  auto again = std::make_shared<tok::Pdf>(
      tok::PdfFields{.filename = (f.temp / "broken").string(), .width = 1, .height = 1});
  std::vector<std::string> events;
  f.play(onePage(f.temp, {page, given, broken, again}), &events);
  // Four elements lead to only two open calls: report.pdf is shared by its two users, and the
  // failed document is remembered.
  EXPECT_THAT(f.fake.calls("PDF_open_pdi_document"),
              ElementsAre("PDF_open_pdi_document(h, \"" + report + "\", 0, \"inmemory=false\")",
                          "PDF_open_pdi_document(h, \"" + (f.temp / "broken.pdf").string() +
                              "\", 0, \"inmemory=false\")"));
  EXPECT_THAT(f.fake.calls("PDF_open_pdi_page"),
              ElementsAre("PDF_open_pdi_page(h, 4, 2, \"pdiusebox=crop\")",
                          "PDF_open_pdi_page(h, 4, 1, \"\")"));
  EXPECT_THAT(f.fake.calls("PDF_fit_pdi_page"),
              ElementsAre("PDF_fit_pdi_page(h, 5, 0, 0, \"boxsize={200.0 100.0}\")",
                          "PDF_fit_pdi_page(h, 5, 0, 0, \"boxsize={10 10} position=center\")"));
  // Two pages were opened and two are closed, while the broken source never gets as far as a page.
  EXPECT_EQ(f.fake.calls("PDF_close_pdi_page").size(), 2u);
  // Equal counts show that the graphics state is restored for the elements that fail too.
  EXPECT_EQ(f.fake.calls("PDF_save").size(), f.fake.calls("PDF_restore").size());
  // The source that does not open is reported with its page each time, and tried only once.
  const std::string brokenPath = (f.temp / "broken.pdf").string();
  EXPECT_THAT(events,
              ElementsAre("startDocument", "startPage",
                          "error Boxsize 0.0 x 0.0 results in empty box: " + report,
                          "error Could not open pdi document " + brokenPath + " () for page 1",
                          "error Could not open pdi document " + brokenPath +
                              " (it did not open earlier in this document) for page 1",
                          "endPage", "endDocument"));
}

TEST(PlayerPlacedFileTest, SvgIsFittedWithoutScaleAndAMissingFileIsReportedButRestored) {
  PlayerFixture f;
  const auto drawing = touch(f.temp, "d.svg");
  f.fake.answer("PDF_load_graphics", "8");
  auto svg = std::make_shared<tok::Svg>(
      tok::SvgFields{.filename = drawing, .x = 1, .y = 2, .width = 30, .height = 40, .rotate = 90});
  auto missing =
      std::make_shared<tok::Svg>(tok::SvgFields{.filename = (f.temp / "none.svg").string()});
  std::vector<std::string> events;
  f.play(onePage(f.temp, {svg, missing}), &events);
  // Unlike an image, the drawing gets no PDF_scale call between rotating and fitting. The blank
  // before boxsize belongs to the exact text, as no other option precedes it. The missing file
  // leaves a save and restore with nothing between them, so it has no effect on what is drawn
  // later.
  EXPECT_THAT(
      placed(f, "PDF_save"),
      ElementsAre("PDF_save(h)", "PDF_load_graphics(h, \"auto\", \"" + drawing + "\", 0, \"\")",
                  "PDF_translate(h, 1, 2)", "PDF_rotate(h, 90)",
                  "PDF_fit_graphics(h, 8, 0, 0, \" boxsize={30.0 40.0}\")", "PDF_restore(h)",
                  "PDF_save(h)", "PDF_restore(h)"));
  EXPECT_THAT(events, ElementsAre("startDocument", "startPage",
                                  "error File does not exist: " + (f.temp / "none.svg").string(),
                                  "endPage", "endDocument"));
}

}  // namespace
