/*
 * Plays token trees that define PDFlib blocks on a page and compares the library calls they cause.
 * pageWith builds the tree, PlayerFixture plays it, and the fake records the calls. The path
 * followed is: a container for the page's blocks is made, a block gets a dictionary filled with
 * its entries, that dictionary is entered in the container under the block's name, the page ends
 * with the container, and the container is deleted. Refused scripts and the two drawing aids,
 * layout outlines and page boxes, are checked as well.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <pkg_pdflib_tokens/blocks.hpp>
#include <pkg_pdflib_tokens/document.hpp>
#include <pkg_pdflib_tokens/fonts.hpp>
#include <pkg_pdflib_tokens/imageblock.hpp>
#include <pkg_pdflib_tokens/infoblock.hpp>
#include <pkg_pdflib_tokens/loadfont.hpp>
#include <pkg_pdflib_tokens/page.hpp>
#include <pkg_pdflib_tokens/pdfblock.hpp>
#include <pkg_pdflib_tokens/textblock.hpp>

#include "player_test_support.hpp"

using namespace pdflibtest;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// One page with bottom-up coordinates holding `blocks`.
std::shared_ptr<tok::Pdflib> pageWith(const kvtest::TempDir& temp, pdflib::TokenPtr blocks,
                                      pdflib::TokenList before = {}) {
  tok::PageFields page;
  // Blocks are refused on a page with topdown=true, so the scripts start from the accepted
  // setting.
  page.options = "topdown=false";
  // Tokens in `before` come ahead of the page, which lets a test define fonts the page needs. The
  // page is appended last; with nothing before it, it is the document's first child.
  before.push_back(std::make_shared<tok::Page>(pdflib::TokenList{std::move(blocks)}, page));
  tok::DocumentFields fields;
  fields.tempdirname = "/t";
  auto document =
      std::make_shared<tok::Document>(std::move(before), (temp / "r.pdf").string(), "", fields);
  return std::make_shared<tok::Pdflib>(pdflib::TokenList{document}, 10.0);
}

// Turns the outcome into text: the exception's message, or "no failure" when playing succeeds, so
// an unexpected success shows as a plain mismatch. The fixture stays with the caller, who can
// still inspect its calls.
std::string message(PlayerFixture& f, std::shared_ptr<tok::Pdflib> root) {
  try {
    f.play(std::move(root));
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no failure";
}

// The container calls between the container's making and the page's end.
std::vector<std::string> blockCalls(const PlayerFixture& f) {
  std::vector<std::string> out;
  bool in = false;
  for (const std::string& line : f.calls()) {
    // The closing quote and bracket are part of the prefix, so only the plain container starts the
    // recording. Block and Custom dictionaries carry further options after usage=blocks and do not
    // match.
    if (line.rfind("PDF_poca_new(h, \"containertype=dict usage=blocks\")", 0) == 0) in = true;
    // Recording stops at the page's end, so the deletion that follows is left out and has to be
    // checked separately.
    if (line.rfind("PDF_end_page_ext", 0) == 0) in = false;
    if (in && line.rfind("PDF_poca", 0) == 0) out.push_back(line);
  }
  return out;
}

// Each new container is answered with a different handle, so an insert can be traced to its
// target: 1 is the page container, 2 the block, 3 its Rect, 4 its position and 5 the Custom
// dictionary. Custom is filled before it goes into 2, and 2 enters container 1 last, once it is
// complete.
TEST(PlayerBlockTest, ATextBlockIsDefinedEntryByEntryAndEnteredInThePageContainer) {
  PlayerFixture f;
  f.fake.answer("PDF_poca_new(h, \"containertype=dict usage=blocks\")", "1");
  f.fake.answer(
      "PDF_poca_new(h, \"containertype=dict usage=blocks type=name key=Type value=Block\")", "2");
  f.fake.answer(
      "PDF_poca_new(h, \"containertype=array usage=blocks type=float values={10.0 20.0 110.0 "
      "60.0}\")",
      "3");
  f.fake.answer("PDF_poca_new(h, \"containertype=array usage=blocks type=float values={0 100}\")",
                "4");
  f.fake.answer(
      "PDF_poca_new(h, \"containertype=dict usage=blocks type=name key=Type value=Custom\")", "5");
  // Coordinates may be expressions given as text: 4*5 is evaluated and appears as 20.0 in the Rect
  // values.
  auto text = std::make_shared<tok::Textblock>(
      tok::TextblockFields{.name = "title", .llx = 10, .lly = "4*5", .urx = 110, .ury = 60});
  f.play(pageWith(f.temp, std::make_shared<tok::Blocks>(tok::BlocksFields{.children = {text}})));
  EXPECT_THAT(
      blockCalls(f),
      ElementsAre(
          "PDF_poca_new(h, \"containertype=dict usage=blocks\")",
          "PDF_poca_new(h, \"containertype=dict usage=blocks type=name key=Type value=Block\")",
          "PDF_poca_new(h, \"containertype=array usage=blocks type=float values={10.0 20.0 110.0 "
          "60.0}\")",
          "PDF_poca_insert(h, 2, \"type=array key=Rect value=3\")",
          "PDF_poca_insert(h, 2, \"type=name key=Name value=title\")",
          "PDF_poca_insert(h, 2, \"type=name key=Subtype value=Text\")",
          "PDF_poca_insert(h, 2, \"type=name key=fitmethod value=auto\")",
          "PDF_poca_insert(h, 2, \"type=name key=orientate value=north\")",
          "PDF_poca_new(h, \"containertype=array usage=blocks type=float values={0 100}\")",
          "PDF_poca_insert(h, 2, \"type=array key=position value=4\")",
          "PDF_poca_new(h, \"containertype=dict usage=blocks type=name key=Type value=Custom\")",
          "PDF_poca_insert(h, 5, \"type=string key=field value=title\")",
          "PDF_poca_insert(h, 2, \"type=dict key=Custom value=5\")",
          "PDF_poca_insert(h, 1, \"type=dict key=title direct=false value=2\")"));
  // The page takes the container by its handle 1 when it ends. The deletion comes after that,
  // otherwise it would appear in the list above, and a single recursive call covers the nested
  // containers.
  EXPECT_THAT(f.fake.calls("PDF_end_page_ext"), ElementsAre("PDF_end_page_ext(h, \"blocks=1\")"));
  EXPECT_THAT(f.fake.calls("PDF_poca_delete"),
              ElementsAre("PDF_poca_delete(h, 1, \"recursive=true\")"));
}

// No handles are scripted, so all of them are 0 and the lists compare option texts only. The PDF
// block writes the most entries: logo_2 comes out with order 3, and its rotation of 90 and bleed
// of 3 are joined into one extraoptions string.
TEST(PlayerBlockTest, EachKindWritesItsSubtypeFitMethodAndPosition) {
  struct Case {
    pdflib::TokenPtr token;
    std::vector<std::string> entries;
  };
  const std::vector<Case> cases = {
      {std::make_shared<tok::Infoblock>(
           tok::InfoblockFields{.name = "i",
                                .llx = 0,
                                .lly = 0,
                                .urx = 1,
                                .ury = 1,
                                .orientate = pdflib::FitOrientation::west}),
       {"type=name key=Subtype value=Text", "type=name key=fitmethod value=auto",
        "type=name key=orientate value=west", "type=array key=position value=0",
        "type=string key=field value=i", "type=dict key=Custom value=0"}},
      {std::make_shared<tok::Imageblock>(
           tok::ImageblockFields{.name = "g", .llx = 0, .lly = 0, .urx = 1, .ury = 1}),
       {"type=name key=Subtype value=Image", "type=name key=fitmethod value=auto",
        "type=name key=orientate value=north", "type=array key=position value=0",
        "type=string key=field value=g", "type=dict key=Custom value=0"}},
      {std::make_shared<tok::Pdfblock>(tok::PdfblockFields{.name = "logo_2",
                                                           .llx = 0,
                                                           .lly = 0,
                                                           .urx = 1,
                                                           .ury = 1,
                                                           .bleed = 3,
                                                           .fitboxrotate = 90,
                                                           .defaultpdfpage = 4}),
       {"type=name key=Subtype value=PDF", "type=name key=fitmethod value=nofit",
        "type=name key=orientate value=north", "type=integer key=defaultpdfpage value=4",
        "type=array key=position value=0", "type=name key=psmovelimit value=0",
        "type=name key=psborder value=0", "type=float key=mintracking value=0",
        "type=float key=minscaling value=0", "type=float key=outlinewidth value=0",
        "type=float key=psmindpi value=0", "type=integer key=order value=3",
        "type=string key=field value=logo_2",
        "type=string key=extraoptions value={fitrotation=90.0 bleed=3.0}",
        "type=dict key=Custom value=0"}},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps the recorded calls of one block apart from those of the
    // next.
    PlayerFixture f;
    f.play(
        pageWith(f.temp, std::make_shared<tok::Blocks>(tok::BlocksFields{.children = {c.token}})));
    std::vector<std::string> entries;
    for (const std::string& line : f.fake.calls("PDF_poca_insert(h, 0, \"")) {
      const std::string entry = line.substr(std::string("PDF_poca_insert(h, 0, \"").size());
      // Skips Rect and Name as well as the insert into the page container, recognised by
      // direct=false. The text block test already covers these three.
      if (entry.rfind("type=array key=Rect", 0) != 0 && entry.rfind("type=name key=Name", 0) != 0 &&
          entry.find("direct=false") == std::string::npos) {
        // Drops the last two characters, the closing quote and bracket of the recorded call, so
        // that only the option text remains.
        entries.push_back(entry.substr(0, entry.size() - 2));
      }
    }
    EXPECT_EQ(entries, c.entries) << c.entries.front();
    // The blank after the 0 selects the position arrays: Rect values are written with a decimal,
    // as 0.0, and do not match. The info block is positioned at 0 100, as the text block is, the
    // image and PDF blocks at 0 0.
    EXPECT_THAT(
        f.fake.calls("PDF_poca_new(h, \"containertype=array usage=blocks type=float values={0 "),
        ElementsAre(
            c.token->type() == pdflib::TokenType::Infoblock
                ? "PDF_poca_new(h, \"containertype=array usage=blocks type=float values={0 100}\")"
                : "PDF_poca_new(h, \"containertype=array usage=blocks type=float values={0 0}\")"));
  }
}

// Each refusal runs in its own fixture, so no recorded call carries over. A PDF block's name has
// to be a block name and a number joined by exactly one underscore, so both logo and a_b_c are
// turned down with the same message.
TEST(PlayerBlockTest, RefusedScripts) {
  const auto pdfblock = [](std::string name) {
    return std::make_shared<tok::Blocks>(
        tok::BlocksFields{.children = {std::make_shared<tok::Pdfblock>(tok::PdfblockFields{
                              .name = name, .llx = 0, .lly = 0, .urx = 1, .ury = 1})}});
  };
  const std::string single =
      " in 'pdfblock' tag does not contain a single underscore: name must follow format: "
      "<blockname>_<blocknumber>";
  {
    PlayerFixture f;
    EXPECT_EQ(message(f, pageWith(f.temp, pdfblock("logo"))), "Block-name logo" + single);
  }
  {
    PlayerFixture f;
    EXPECT_EQ(message(f, pageWith(f.temp, pdfblock("a_b_c"))), "Block-name a_b_c" + single);
  }
  {
    // The single underscore is there, but x is not a number. The failure only has to mention the
    // name.
    PlayerFixture f;
    EXPECT_THAT(message(f, pageWith(f.temp, pdfblock("logo_x"))), testing::HasSubstr("logo_x"));
  }
  {
    PlayerFixture f;
    auto root = pageWith(f.temp, pdfblock("logo_1"));
    // Steps from the root to the document to the page, which is the first child because nothing
    // was placed before it. A cast to a reference throws std::bad_cast on another type instead of
    // giving null.
    auto& page = dynamic_cast<tok::Page&>(*root->children()[0]->children()[0]);
    page.options = "topdown=true";
    EXPECT_EQ(message(f, root),
              "When creating poca blocks, the page must have the 'topdown=false' option set.");
    // The page option is checked before a container is made, so a refused page leaves nothing to
    // delete.
    EXPECT_THAT(f.fake.calls("PDF_poca_new"), IsEmpty());
  }
  {
    // showlayout needs a font to write the block names, so an undefined one is refused. The block
    // list can stay empty: the lookup does not depend on a block being present.
    PlayerFixture f;
    EXPECT_EQ(message(f, pageWith(f.temp, std::make_shared<tok::Blocks>(tok::BlocksFields{
                                              .showlayout = true, .fontname = "Nope"}))),
              "Font 'Nope' not defined");
  }
}

// Drawing goes by kind, not by the order of the children: img is the first child, yet the names
// come out as p_0, inf, txt, img. A name starts 3 to the right of llx and 13 below ury, so x is 1
// + 3 = 4 and y is 4 - 13 = -9, or 60 - 13 = 47 for the taller image block.
TEST(PlayerBlockTest, LayoutOutlinesEveryKindInItsColourWithItsNameInside) {
  PlayerFixture f;
  f.fake.answer("PDF_load_font", "7");
  // An output stream does not create directories, so the folder has to exist first. The inner
  // braces then close the font file before the script is played.
  std::filesystem::create_directories(f.temp / "fonts");
  { std::ofstream(f.temp / "fonts" / "A.ttf") << "x"; }
  auto fonts = std::make_shared<tok::Fonts>(
      tok::FontsFields{.children = {std::make_shared<tok::Loadfont>(tok::LoadfontFields{
                           .name = "A", .filename = (f.temp / "fonts" / "A.ttf").string()})}});
  auto blocks = std::make_shared<tok::Blocks>(tok::BlocksFields{
      .showlayout = true,
      .fontname = "A",
      .fontsize = 10,
      .children = {std::make_shared<tok::Imageblock>(tok::ImageblockFields{
                       .name = "img", .llx = 1, .lly = 2, .urx = 3, .ury = 60}),
                   std::make_shared<tok::Infoblock>(
                       tok::InfoblockFields{.name = "inf", .llx = 1, .lly = 2, .urx = 3, .ury = 4}),
                   std::make_shared<tok::Textblock>(
                       tok::TextblockFields{.name = "txt", .llx = 1, .lly = 2, .urx = 3, .ury = 4}),
                   std::make_shared<tok::Pdfblock>(tok::PdfblockFields{
                       .name = "p_0", .llx = 1, .lly = 2, .urx = 3, .ury = 4})}});
  // The fonts go ahead of the page, so font A is defined by the time the layout asks for it.
  f.play(pageWith(f.temp, blocks, {fonts}));
  EXPECT_THAT(f.fake.calls("PDF_setcolor(h, \"stroke\""),
              ElementsAre("PDF_setcolor(h, \"stroke\", \"rgb\", 0, 0.31, 1, 1)",
                          "PDF_setcolor(h, \"stroke\", \"rgb\", 1, 0.5, 0.5, 1)",
                          "PDF_setcolor(h, \"stroke\", \"rgb\", 1, 0.22, 0.22, 1)",
                          "PDF_setcolor(h, \"stroke\", \"rgb\", 0, 0.5, 0, 1)"));
  EXPECT_THAT(f.fake.calls("PDF_show_xy"),
              ElementsAre("PDF_show_xy(h, \"p_0\", 4, -9)", "PDF_show_xy(h, \"inf\", 4, -9)",
                          "PDF_show_xy(h, \"txt\", 4, -9)", "PDF_show_xy(h, \"img\", 4, 47)"));
  // One closed outline is stroked for each of the four blocks, while the font is set a single time
  // for all their names.
  EXPECT_EQ(f.fake.calls("PDF_closepath_stroke").size(), 4u);
  EXPECT_THAT(f.fake.calls("PDF_setfont"), ElementsAre("PDF_setfont(h, 7, 10)"));
  // The image block is drawn last, so the final point belongs to it: (3, 2) is its urx and lly.
  // Closing the path adds the remaining side.
  const auto img = f.fake.calls("PDF_lineto");
  EXPECT_EQ(img.back(), "PDF_lineto(h, 3, 2)");
}

// A PDF block yields four lines through its edges: vertical ones at llx and urx, horizontal ones
// at lly and ury. The text block between the two adds none, so the total is 2 * 4 = 8 strokes.
TEST(PlayerBlockTest, PageBoxesSpanThePageThroughEachPdfBlockEdge) {
  PlayerFixture f;
  auto blocks = std::make_shared<tok::Blocks>(tok::BlocksFields{
      .showpageboxes = true,
      .children = {std::make_shared<tok::Pdfblock>(tok::PdfblockFields{
                       .name = "a_0", .llx = 10, .lly = 20, .urx = 30, .ury = 40}),
                   std::make_shared<tok::Textblock>(
                       tok::TextblockFields{.name = "t", .llx = 1, .lly = 1, .urx = 2, .ury = 2}),
                   std::make_shared<tok::Pdfblock>(tok::PdfblockFields{
                       .name = "b_1", .llx = 50, .lly = 60, .urx = 70, .ury = 80})}});
  f.play(pageWith(f.temp, blocks));
  EXPECT_THAT(f.fake.calls("PDF_moveto"),
              ElementsAre("PDF_moveto(h, 10, 0)", "PDF_moveto(h, 30, 0)", "PDF_moveto(h, 0, 20)",
                          "PDF_moveto(h, 0, 40)", "PDF_moveto(h, 50, 0)", "PDF_moveto(h, 70, 0)",
                          "PDF_moveto(h, 0, 60)", "PDF_moveto(h, 0, 80)"));
  // End points pair with the start points above by position: (10, 0) runs to (10, 842), the page
  // height, and (0, 20) runs to (595, 20), the page width.
  EXPECT_THAT(
      f.fake.calls("PDF_lineto"),
      ElementsAre("PDF_lineto(h, 10, 842)", "PDF_lineto(h, 30, 842)", "PDF_lineto(h, 595, 20)",
                  "PDF_lineto(h, 595, 40)", "PDF_lineto(h, 50, 842)", "PDF_lineto(h, 70, 842)",
                  "PDF_lineto(h, 595, 60)", "PDF_lineto(h, 595, 80)"));
  EXPECT_EQ(f.fake.calls("PDF_stroke").size(), 8u);
  // The colour is set once for all eight lines, not once per block.
  EXPECT_THAT(f.fake.calls("PDF_setcolor"),
              ElementsAre("PDF_setcolor(h, \"stroke\", \"cmyk\", 0, 0, 1, 0.5)"));

  // Without showpageboxes a PDF block draws no lines, and the graphics state is not even saved.
  PlayerFixture quiet;
  quiet.play(
      pageWith(quiet.temp, std::make_shared<tok::Blocks>(tok::BlocksFields{
                               .children = {std::make_shared<tok::Pdfblock>(tok::PdfblockFields{
                                   .name = "a_0", .llx = 1, .lly = 2, .urx = 3, .ury = 4})}})));
  EXPECT_THAT(quiet.fake.calls("PDF_moveto"), IsEmpty());
  EXPECT_THAT(quiet.fake.calls("PDF_save"), IsEmpty());
}

}  // namespace
