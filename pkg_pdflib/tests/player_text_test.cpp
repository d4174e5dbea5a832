/*
 * Plays small scripts of text boxes against the recording library and compares the drawing calls
 * they produce. The script helper wraps page content in a document, PlayerFixture plays it to the
 * end, and textCalls reduces the recording to the lines about text boxes. The answers given to the
 * fake library before a play decide whether a box is fitted or the play ends with an error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pkg_pdflib_tokens/cdata.hpp>
#include <pkg_pdflib_tokens/document.hpp>
#include <pkg_pdflib_tokens/page.hpp>
#include <pkg_pdflib_tokens/stylesheet.hpp>
#include <pkg_pdflib_tokens/textflow.hpp>
#include <pkg_pdflib_tokens/textframe.hpp>

#include "player_test_support.hpp"

using namespace pdflibtest;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Builds a document of one page. A stylesheet goes in front of the page among the document's
// children, so it has played by the time the page's text needs its macro; null leaves it out.
std::shared_ptr<tok::Pdflib> script(const kvtest::TempDir& temp, pdflib::TokenList pageChildren,
                                    pdflib::TokenPtr stylesheet = nullptr) {
  tok::DocumentFields fields;
  fields.tempdirname = "/t";
  auto page = std::make_shared<tok::Page>(std::move(pageChildren));
  pdflib::TokenList children{page};
  if (stylesheet) children.insert(children.begin(), stylesheet);
  auto document =
      std::make_shared<tok::Document>(std::move(children), (temp / "r.pdf").string(), "", fields);
  return std::make_shared<tok::Pdflib>(pdflib::TokenList{document}, 0.0, tok::PdflibFields{});
}

pdflib::TokenPtr cdata(const std::string& text) { return std::make_shared<tok::Cdata>(text); }

// Keeps the recorded order. "p {" and "}>" catch the continuation lines of a create call, whose
// macro text contains line breaks. No prefix begins another one, so a line is added at most once.
std::vector<std::string> textCalls(const PlayerFixture& f) {
  std::vector<std::string> out;
  for (const std::string& line : f.calls()) {
    for (const char* prefix :
         {"PDF_save", "PDF_restore", "PDF_translate", "PDF_rotate", "PDF_create_textflow",
          "PDF_fit_textflow", "PDF_delete_textflow", "p {", "}>"}) {
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
  }
  return out;
}

TEST(PlayerTextTest, TextflowAndTextframeFitTheirBoxesUnderTheStylesheetMacro) {
  PlayerFixture f;
  // Both boxes get handle 7, so the delete call expected at the end belongs to the frame only by
  // its position in the sequence.
  f.fake.answer("PDF_create_textflow", "7");
  f.fake.answer("PDF_fit_textflow", "_stop");
  auto sheet =
      std::make_shared<tok::Stylesheet>(pdflib::TokenList{cdata("p {fontsize=10\n leading=12}")});
  // The corners become an origin and a size: translate to 10, 20, then fit into 110.5 - 10 = 100.5
  // by 70 - 20 = 50. One corner is given as a string to cover values that must be evaluated first.
  auto flow = std::make_shared<tok::Textflow>(
      pdflib::TokenList{cdata("<p>x</p>")},
      tok::TextflowFields{.name = "t", .llx = 10.0, .lly = "20", .urx = 110.5, .ury = 70.0});
  // With flow type "plain" the markup "<a>b" reaches the library unconverted, still behind the
  // macro. The indent of 2 moves only the left edge of the fit box, and the text options follow
  // begoptlistchar.
  auto frame =
      std::make_shared<tok::Textframe>(tok::TextframeFields{.x = 5.0,
                                                            .y = 6.0,
                                                            .width = 100.0,
                                                            .height = 50.0,
                                                            .rotate = 90.0,
                                                            .indentLeft = 2,
                                                            .flowtype = "plain",
                                                            .textoptions = "fontsize=8",
                                                            .children = {cdata("<a>b\n")}});
  f.play(script(f.temp, {flow, frame}, sheet));
  // The recording keeps each line of a call's text as a line of its own. The named flow stays
  // for later queries; the frame's is freed once fitted.
  EXPECT_THAT(textCalls(f),
              ElementsAre("PDF_save(h)", "PDF_translate(h, 10, 20)", "PDF_rotate(h, 0)",
                          "PDF_create_textflow(h, \"<macro {", "p {fontsize=10 leading=12}",
                          "}><&p><fontsize=10>x\", 0, \"begoptlistchar=0x3c \")",
                          "PDF_fit_textflow(h, 7, 0, 0, 100.5, 50, \"\")", "PDF_restore(h)",
                          "PDF_save(h)", "PDF_translate(h, 5, 6)", "PDF_rotate(h, 90)",
                          "PDF_create_textflow(h, \"<macro {", "p {fontsize=10 leading=12}",
                          "}><a>b\", 0, \"begoptlistchar=0x3c fontsize=8\")",
                          "PDF_fit_textflow(h, 7, 2, 0, 100, 50, \"\")",
                          "PDF_delete_textflow(h, 7)", "PDF_restore(h)"));
}

// A handle of -1 and a fit result of "_boxempty" are both turned into exceptions that leave the
// play through await.
TEST(PlayerTextTest, RefusedOrEmptyBoxesEndThePlay) {
  PlayerFixture f;
  f.fake.answer("PDF_create_textflow", "-1");
  auto flow = std::make_shared<tok::Textflow>(pdflib::TokenList{cdata("a")}, tok::TextflowFields{});
  // The message is compared as well as the failure, since it has to name the text that was
  // refused.
  try {
    f.play(script(f.temp, {flow}));
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_THAT(e.what(), HasSubstr("Could not create textflow from a"));
  }

  PlayerFixture g;
  g.fake.answer("PDF_create_textflow", "3");
  g.fake.answer("PDF_fit_textflow", "_boxempty");
  auto empty =
      std::make_shared<tok::Textflow>(pdflib::TokenList{cdata("a")}, tok::TextflowFields{});
  EXPECT_THROW(g.play(script(g.temp, {empty})), std::runtime_error);
}

}  // namespace
