/*
 * Plays small token trees against a fake PDF library that records each call as text, then compares
 * that text with what the player should have sent. A test builds its tree from the inside out,
 * pages first, then the document, then the root, and hands it to the fixture, which runs it to the
 * end. The results are read back from the recorded calls, the listener events, the controller's
 * state and the files on disk. The comparisons are exact, so option order, spacing and number
 * format all count. Answers of the fake must be set before the play starts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <pkg_core/vx_paths.hpp>
#include <pkg_pdflib/generator/tokens/page.hpp>
#include <pkg_pdflib_tokens/document.hpp>
#include <pkg_pdflib_tokens/loadmasterpage.hpp>
#include <pkg_pdflib_tokens/masterpages.hpp>
#include <pkg_pdflib_tokens/page.hpp>

#include "player_test_support.hpp"

using namespace pdflibtest;
using testing::ElementsAre;

namespace {

// The grid size goes in twice, as its own argument and inside the fields, so a test sets it once
// in the fields and both places agree. The fields are passed without a move, which keeps reading
// the grid size beside them valid in whatever order the arguments are evaluated.
std::shared_ptr<tok::Pdflib> script(pdflib::TokenList documents, tok::PdflibFields fields = {}) {
  return std::make_shared<tok::Pdflib>(std::move(documents), fields.gridsize, fields);
}

TEST(PlayerDocumentTest, WritesUnderTheIntermediateNameAndMovesOntoTheFinalName) {
  PlayerFixture f;
  const std::string dir = f.temp.path().string();
  tok::DocumentFields fields;
  fields.options = "";
  fields.title = "Slips";
  fields.tempdirname = "/tmp/x";
  // This page is given no fields, so the expected begin call shows the defaults: 595 by 842, with
  // topdown=true and a media box written with decimals.
  auto document = std::make_shared<tok::Document>(
      pdflib::TokenList{std::make_shared<tok::Page>(pdflib::TokenList{})}, dir + "/out/final.pdf",
      dir + "/work/part.pdf", fields);
  // The recording library writes nothing; the intermediate file stands for its output.
  std::filesystem::create_directories(dir + "/work");
  { std::ofstream(dir + "/work/part.pdf") << "%PDF"; }
  std::vector<std::string> events;
  auto c = f.play(script({document}), &events);

  // The info entries are compared in their exact order, and entries without a value are still
  // sent, as Subject and Imposition show. The document begins under the intermediate path, with
  // the final name appearing nowhere among the calls.
  EXPECT_THAT(
      f.calls(),
      ElementsAre(
          "PDF_begin_document(h, \"" + dir +
              "/work/part.pdf\", 0, \"tempdirname=/tmp/x"
              " optimize=true linearize=true objectstreams={other}\")",
          "PDF_set_info(h, \"Subject\", \"\")", "PDF_set_info(h, \"Title\", \"Slips\")",
          "PDF_set_info(h, \"Creator\", \"kovaslip\")", "PDF_set_info(h, \"Author\", \"kovaslip\")",
          "PDF_set_info(h, \"Keywords\", \"kovaslip packing slips\")",
          "PDF_set_info(h, \"Imposition\", \"\")", "PDF_set_info(h, \"Metadata\", \"\")",
          "PDF_set_info(h, \"FilenameComposer\", \"\")",
          "PDF_begin_page_ext(h, 595, 842, \"topdown=true mediabox={0.0 0.0 595.0 842.0}\")",
          "PDF_end_page_ext(h, \"\")", "PDF_end_document(h, \"\")"));
  EXPECT_THAT(events, ElementsAre("startDocument", "startPage", "endPage", "endDocument"));
  // The test itself makes only the work directory, so the move also depends on the out directory
  // being created during the play.
  EXPECT_TRUE(std::filesystem::exists(dir + "/out/final.pdf"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/work/part.pdf"));
  // This one asserts rather than expects, because the next line would read past the end of an
  // empty list.
  ASSERT_EQ(c->writtenFiles.size(), 1u);
  EXPECT_EQ(c->writtenFiles[0], dir + "/out/final.pdf");
  // After the play the document state is back at its idle values, with -1 as the handle, so
  // nothing of a finished document is carried into a later one.
  EXPECT_EQ(c->dictData.basePath, "");
  EXPECT_EQ(c->dictData.documentHandle, -1);
}

TEST(PlayerDocumentTest, AnExistingFinalFileFailsBeforeAnythingHappens) {
  PlayerFixture f;
  const std::string dir = f.temp.path().string();
  { std::ofstream(dir + "/final.pdf") << "old"; }
  auto document = std::make_shared<tok::Document>(pdflib::TokenList{}, dir + "/final.pdf", "");
  std::vector<std::string> events;
  // The controller is built and played by hand here, with the listener added before doPlay so that
  // even the earliest event would be caught.
  auto c = f.controller(script({document}));
  c->addControllerListener(std::make_shared<RecordingListener>(events));
  try {
    await(f.scheduler, c->doPlay());
    // FAIL returns from the test instead of throwing, so the handler below sees exceptions of the
    // play and not this failure.
    FAIL() << "no failure";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "File " + dir + "/final.pdf should not exist.");
  }
  // No startDocument event and no begin call means that the check for the final file comes before
  // both.
  EXPECT_TRUE(events.empty());
  EXPECT_THAT(f.fake.calls("PDF_begin_document"), testing::IsEmpty());
}

TEST(PlayerDocumentTest, OptionsThatSetAKeyKeepItAndTheBasePathCompletesDotNames) {
  PlayerFixture f;
  const std::string dir = f.temp.path().string();
  tok::DocumentFields fields;
  // The two keys set here keep their false values, and only the absent tempdirname and
  // objectstreams are appended. Runs of spaces shrink to one and the outer ones vanish, so the
  // text starts directly with linearize.
  fields.options = "  linearize=false   optimize=false ";
  fields.tempdirname = "/t";
  auto document = std::make_shared<tok::Document>(pdflib::TokenList{}, "./a.pdf", "", fields);
  tok::PdflibFields root;
  // The base path ends in a slash and replaces the leading "./" of the name, so "./a.pdf" becomes
  // the directory followed by "/a.pdf".
  root.basepath = dir + "/";
  f.play(script({document}, root));
  EXPECT_THAT(f.fake.calls("PDF_begin_document"),
              ElementsAre("PDF_begin_document(h, \"" + dir +
                          "/a.pdf\", 0, \"linearize=false "
                          "optimize=false tempdirname=/t objectstreams={other}\")"));
}

TEST(PlayerPageTest, BoxesMediaBoxTextAndTopdownFlag) {
  PlayerFixture f;
  tok::PageFields first;
  // The page size comes from this text, giving 300 and 400 in the begin call. The boxes are copied
  // as written, so they stay "0 0 300 400" without added decimals.
  first.mediabox = "0 0 300 400";
  first.trimbox = "10 10 290 390";
  first.options = "TopDown=True";
  tok::PageFields second;
  // A mediabox among the options keeps a second one from being added, but it does not set the page
  // size: the call still says 150 by 842, not 1 by 1.
  second.options = "mediabox={0 0 1 1}";
  // With the first page 300 wide this gives 150. The height is not given and falls back to 842
  // instead of the first page's 400.
  second.width = "page_width / 2";
  auto page1 = std::make_shared<tok::Page>(pdflib::TokenList{}, first);
  auto page2 = std::make_shared<tok::Page>(pdflib::TokenList{}, second);
  tok::DocumentFields fields;
  fields.tempdirname = "/t";
  auto document = std::make_shared<tok::Document>(pdflib::TokenList{page1, page2},
                                                  f.temp.path().string() + "/p.pdf", "", fields);
  f.play(script({document}));
  EXPECT_THAT(f.fake.calls("PDF_begin_page_ext"),
              ElementsAre("PDF_begin_page_ext(h, 300, 400, \"TopDown=True mediabox={0 0 300 400} "
                          "trimbox={10 10 290 390}\")",
                          // Expressions of the second page still see the first page's box.
                          "PDF_begin_page_ext(h, 150, 842, \"mediabox={0 0 1 1}\")"));
}

TEST(PlayerPageTest, MasterPagesAreOpenedInOrderAndOnlyTheLastIsClosed) {
  PlayerFixture f;
  // A bare function name answers the call whatever its arguments, while the full call text answers
  // just that call. Giving pages 1 and 3 different handles makes it visible which of them is
  // fitted and closed.
  f.fake.answer("PDF_open_pdi_document", "7");
  f.fake.answer("PDF_open_pdi_page(h, 7, 1, \"\")", "11");
  f.fake.answer("PDF_open_pdi_page(h, 7, 3, \"\")", "13");
  const std::string dir = f.temp.path().string();
  { std::ofstream(dir + "/master.pdf") << "%PDF"; }
  tok::PageFields fields;
  fields.master = "m";
  fields.masterpages = "1,3";
  fields.options = "";
  auto page = std::make_shared<tok::Page>(pdflib::TokenList{}, fields);
  // The name ends in .ai but the file on disk is master.pdf, and the expected open call shows the
  // extension exchanged for .pdf.
  auto masters = std::make_shared<tok::Masterpages>(tok::MasterpagesFields{
      .children = {std::make_shared<tok::Loadmasterpage>(
          tok::LoadmasterpageFields{.name = "m", .filename = dir + "/master.ai"})}});
  tok::DocumentFields docFields;
  docFields.tempdirname = "/t";
  // The master pages stand before the page, so the name "m" is known by the time the page looks it
  // up.
  auto document = std::make_shared<tok::Document>(pdflib::TokenList{masters, page}, dir + "/p.pdf",
                                                  "", docFields);
  f.play(script({document}));
  auto calls = f.calls();
  std::vector<std::string> pdi;
  for (auto& line : calls) {
    // The shared "_pdi_" part selects opening, fitting and closing of both documents and pages in
    // one test, and keeps their relative order.
    if (line.find("_pdi_") != std::string::npos) pdi.push_back(line);
  }
  EXPECT_THAT(pdi, ElementsAre("PDF_open_pdi_document(h, \"" + dir + "/master.pdf\", 0, \"\")",
                               "PDF_open_pdi_page(h, 7, 1, \"\")",
                               "PDF_fit_pdi_page(h, 11, 0, 0, \"adjustpage\")",
                               "PDF_open_pdi_page(h, 7, 3, \"\")",
                               "PDF_fit_pdi_page(h, 13, 0, 0, \"adjustpage\")",
                               "PDF_close_pdi_page(h, 13)", "PDF_close_pdi_document(h, 7)"));
}

TEST(PlayerPageTest, GridLinesFollowTheSizeAndTheCoordinateSystem) {
  PlayerFixture f;
  // This handle must come back in PDF_set_gstate, which ties the created state to the one in use.
  f.fake.answer("PDF_create_gstate", "4");
  tok::PageFields fields;
  fields.width = 25.0;
  fields.height = 20.0;
  fields.options = "";
  auto page = std::make_shared<tok::Page>(pdflib::TokenList{}, fields);
  tok::DocumentFields docFields;
  docFields.tempdirname = "/t";
  auto document = std::make_shared<tok::Document>(pdflib::TokenList{page},
                                                  f.temp.path().string() + "/g.pdf", "", docFields);
  tok::PdflibFields root;
  root.showgrid = true;
  root.gridsize = 300;  // out of range: 10
  f.play(script({document}, root));
  auto calls = f.calls();
  // The slice runs from the first save up to, but not including, the page end. The assertion on
  // the start gives a plain failure if no grid was drawn at all.
  auto from = std::find(calls.begin(), calls.end(), "PDF_save(h)");
  auto to = std::find(calls.begin(), calls.end(), "PDF_end_page_ext(h, \"\")");
  ASSERT_NE(from, calls.end());
  // With a step of 10, the vertical lines stand at x = 0, 10 and 20, since 30 would lie beyond the
  // width of 25. The horizontal lines start at the page height and go down, at y = 20 and 10, with
  // none at 0. All lines share one stroke, and save and restore keep the width, colour and opacity
  // from reaching the page content.
  EXPECT_THAT(std::vector<std::string>(from, to),
              ElementsAre("PDF_save(h)", "PDF_create_gstate(h, \"opacitystroke=0.5\")",
                          "PDF_set_gstate(h, 4)", "PDF_setlinewidth(h, 0.2)",
                          "PDF_setcolor(h, \"stroke\", \"rgb\", 0.7529411764705882, "
                          "0.7529411764705882, 0.7529411764705882, 0)",
                          "PDF_moveto(h, 0, 0)", "PDF_lineto(h, 0, 20)", "PDF_moveto(h, 10, 0)",
                          "PDF_lineto(h, 10, 20)", "PDF_moveto(h, 20, 0)", "PDF_lineto(h, 20, 20)",
                          "PDF_moveto(h, 0, 20)", "PDF_lineto(h, 25, 20)", "PDF_moveto(h, 0, 10)",
                          "PDF_lineto(h, 25, 10)", "PDF_stroke(h)", "PDF_restore(h)"));
}

}  // namespace
