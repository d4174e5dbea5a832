/*
 * Checks the resources that a document defines before its pages use them: fonts, spot colours and
 * layers. Each test sets the handles the fake returns, plays a document, and looks for those
 * handles in the later calls, which proves that a definition is found again by its name. A layer
 * that was never defined ends the play with an exception.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <pkg_pdflib_tokens/colors.hpp>
#include <pkg_pdflib_tokens/document.hpp>
#include <pkg_pdflib_tokens/fonts.hpp>
#include <pkg_pdflib_tokens/layer.hpp>
#include <pkg_pdflib_tokens/layers.hpp>
#include <pkg_pdflib_tokens/loadfont.hpp>
#include <pkg_pdflib_tokens/makelayer.hpp>
#include <pkg_pdflib_tokens/makespotcolor.hpp>
#include <pkg_pdflib_tokens/page.hpp>

#include "player_test_support.hpp"

using namespace pdflibtest;
using testing::ElementsAre;

namespace {

// The children go straight into the document, so a test lists its definitions first and the pages
// that need them last.
std::shared_ptr<tok::Pdflib> script(const kvtest::TempDir& temp, pdflib::TokenList children,
                                    tok::PdflibFields root = {}) {
  tok::DocumentFields fields;
  fields.tempdirname = "/t";
  auto document =
      std::make_shared<tok::Document>(std::move(children), (temp / "r.pdf").string(), "", fields);
  return std::make_shared<tok::Pdflib>(pdflib::TokenList{document}, root.gridsize, root);
}

TEST(PlayerResourceTest, LoadfontRegistersTheLocatedOutlineAndRemembersTheHandle) {
  PlayerFixture f;
  const auto fonts = f.temp / "fonts";
  std::filesystem::create_directories(fonts);
  { std::ofstream(fonts / "Arial.ttf") << "x"; }
  // The library returns text as a string number, so the search path takes two answers: the option
  // gives 5, and string 5 is the directory.
  f.fake.answer("PDF_get_option(h, \"searchpath\", \"resourcenumber=1\")", "5");
  f.fake.answer("PDF_get_string(h, 5, \"\")", fonts.string());
  f.fake.answer("PDF_load_font", "4");
  // The file name has no directory, so the full path expected below can only come from looking
  // through the search path.
  auto load = std::make_shared<tok::Loadfont>(
      tok::LoadfontFields{.name = "Arial", .filename = "Arial.ttf"});
  auto c = f.controller(
      script(f.temp, {std::make_shared<tok::Fonts>(tok::FontsFields{.children = {load}})}));
  await(f.scheduler, c->doPlay());
  EXPECT_THAT(f.fake.calls("PDF_set_option(h, \"fontoutline"),
              ElementsAre("PDF_set_option(h, \"fontoutline={{Arial}={" +
                          (fonts / "Arial.ttf").string() + "}}\")"));
  EXPECT_THAT(f.fake.calls("PDF_load_font"),
              ElementsAre("PDF_load_font(h, \"Arial\", 0, \"unicode\", \"embedding=true\")"));
}

TEST(PlayerResourceTest, SpotColoursLayersAndTheirErrors) {
  PlayerFixture f("9_0_2");
  f.fake.answer("PDF_makespotcolor(h, \"Base\", 0)", "3");
  f.fake.answer("PDF_define_layer", "6");
  // Base has to come first, because Half refers to it by name and needs its handle. The parts of
  // Base become 0.1, 0, 0 and 1, where "page_width" yields 0 at this place, outside a page. Half
  // sets spot colour 3 with a tint of 0.5, taken from its alpha.
  auto colors = std::make_shared<tok::Colors>(tok::ColorsFields{
      .children = {std::make_shared<tok::Makespotcolor>(tok::MakespotcolorFields{
                       .name = "Base", .c = "0.1", .m = "page_width", .y = "", .k = "1"}),
                   std::make_shared<tok::Makespotcolor>(
                       tok::MakespotcolorFields{.name = "Half", .spot = "Base", .alpha = 0.5})}});
  auto layers = std::make_shared<tok::Layers>(
      tok::LayersFields{.children = {std::make_shared<tok::Makelayer>(
                            tok::MakelayerFields{.name = "L", .options = "a=1"})}});
  auto page = std::make_shared<tok::Page>(
      pdflib::TokenList{std::make_shared<tok::Layer>(tok::LayerFields{.name = "L"})});
  f.play(script(f.temp, {colors, layers, page}));
  EXPECT_THAT(f.fake.calls("PDF_setcolor"),
              ElementsAre("PDF_setcolor(h, \"fill\", \"cmyk\", 0.1, 0, 0, 1)",
                          "PDF_setcolor(h, \"fill\", \"spot\", 3, 0.5, 0, 0)"));
  EXPECT_THAT(f.fake.calls("PDF_define_layer"),
              ElementsAre("PDF_define_layer(h, \"L\", 0, \"a=1\")"));
  // The page's layer is opened with the handle from the definition, which links the two through
  // the name "L".
  EXPECT_THAT(f.fake.calls("PDF_begin_layer"), ElementsAre("PDF_begin_layer(h, 6)"));
  EXPECT_THAT(f.fake.calls("PDF_end_layer"), ElementsAre("PDF_end_layer(h)"));

  // A second fixture starts with no layers defined and no calls recorded.
  PlayerFixture g;
  auto undefined = std::make_shared<tok::Page>(
      pdflib::TokenList{std::make_shared<tok::Layer>(tok::LayerFields{.name = "Nope"})});
  try {
    g.play(script(g.temp, {undefined}));
    FAIL() << "no failure";
  } catch (const std::exception& e) {
    // An unknown layer stops the whole play, and the message names it so that the faulty element
    // can be found.
    EXPECT_STREQ(e.what(), "Layer 'Nope' not defined");
  }
}

}  // namespace
