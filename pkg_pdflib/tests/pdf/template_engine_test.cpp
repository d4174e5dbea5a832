// Templates with Blocks, filled pages, merged pages of another program's PDF and encrypted
// sources, all played through the wrapper over our real PDF engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <pkg_core/async/fake_scheduler.hpp>
#include <pkg_core/async/microtask.hpp>
#include <pkg_pdflib/generator/controller/script_controller.hpp>
#include <pkg_pdflib_tokens/blocks.hpp>
#include <pkg_pdflib_tokens/cdata.hpp>
#include <pkg_pdflib_tokens/document.hpp>
#include <pkg_pdflib_tokens/fonts.hpp>
#include <pkg_pdflib_tokens/imageblock.hpp>
#include <pkg_pdflib_tokens/loadfont.hpp>
#include <pkg_pdflib_tokens/loadtemplate.hpp>
#include <pkg_pdflib_tokens/mergepdf.hpp>
#include <pkg_pdflib_tokens/page.hpp>
#include <pkg_pdflib_tokens/pdfblock.hpp>
#include <pkg_pdflib_tokens/templateimage.hpp>
#include <pkg_pdflib_tokens/templatepdf.hpp>
#include <pkg_pdflib_tokens/templates.hpp>
#include <pkg_pdflib_tokens/templatetext.hpp>
#include <pkg_pdflib_tokens/textblock.hpp>
#include <regex>
#include <sstream>

#include "engine_play_support.hpp"

using namespace pdflibtest;
using testing::HasSubstr;
namespace tok = pdflib::tokens;

namespace {

// A word of `pdftotext -bbox` output with its box (PDF points, y from the top).
struct Word {
  // Raw text from the HTML output, so entities such as &amp; stay undecoded.
  std::string text;
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// Returns the words in output order, or an empty vector when nothing matches. Text is split at
// blanks, so a phrase has to be looked up word by word.
std::vector<Word> words(const std::string& pdf) {
  const std::string html = run("pdftotext -bbox '" + pdf + "' -");
  // Static, so the pattern is compiled once. The number groups accept digits and dots only; a word
  // with a negative coordinate does not match and is left out.
  static const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::vector<Word> out;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator();
       ++it) {
    // The text is capture group 5 but the first field of Word, so the groups are reordered here to
    // suit the aggregate initialisation.
    out.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                   std::stod((*it)[4])});
  }
  return out;
}

// The word's box lies inside the rectangle given in PDF coordinates of a page `height` high.
bool inside(const Word& w, double llx, double lly, double urx, double ury, double height) {
  // PDF y grows upwards and the box's y grows downwards, so the vertical limits are subtracted
  // from the height and swap roles. For lly 700, ury 740 and height 842 the word must lie between
  // 101.5 and 142.5 from the top, which includes the half point of tolerance on each side.
  return w.xMin >= llx - 0.5 && w.xMax <= urx + 0.5 && w.yMin >= height - ury - 0.5 &&
         w.yMax <= height - lly + 0.5;
}

// Returns the first exact match, or null. The pointer refers into the vector passed in, so that
// vector must outlive it; passing the result of words() directly would leave it dangling.
const Word* find(const std::vector<Word>& all, const std::string& text) {
  for (const Word& w : all) {
    if (w.text == text) return &w;
  }
  return nullptr;
}

// The colour of one pixel of the first page rendered at 72 dpi (x, y from the top left).
std::array<int, 3> pixel(const std::string& pdf, int x, int y, const kvtest::TempDir& temp) {
  // A stem without extension, since pdftoppm appends .ppm itself. Each call with the same temp
  // folder overwrites the previous probe.
  const std::string out = (temp / "probe").string();
  // At 72 dpi one pixel equals one point, so x and y can be taken straight from page coordinates
  // once y is flipped. The crop of 1 by 1 leaves a single pixel in the file.
  run("pdftoppm -r 72 -f 1 -l 1 -singlefile -x " + std::to_string(x) + " -y " + std::to_string(y) +
      " -W 1 -H 1 '" + pdf + "' '" + out + "'");
  std::ifstream in(out + ".ppm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  // Skips the one whitespace byte that ends the PPM header. The extraction above stops before it,
  // and without this call it would be read as the red value.
  in.get();
  // Stays black if the file is missing or short, which equals neither the red nor the white that
  // the callers expect.
  char rgb[3] = {0, 0, 0};
  in.read(rgb, 3);
  // Plain char may be signed, in which case a full channel would become -1 instead of 255 without
  // the cast.
  return {static_cast<unsigned char>(rgb[0]), static_cast<unsigned char>(rgb[1]),
          static_cast<unsigned char>(rgb[2])};
}

// Works in three stages: play a template that carries the Blocks, prepare an image and a PDF to
// insert, then play a page on that template which fills each Block by name. The result is checked
// by word positions for the text and the inserted PDF, and by pixel colour for the image.
TEST_F(EnginePlayTest, BlocksOfATemplateMadeByOurEngineAreFilledByPlayingATree) {
  // The template: a page with a text, an image and a PDF Block, defined by block tokens.
  const std::string templ = (temp / "template.pdf").string();
  tok::PageFields bottomUp;
  // The Block rectangles below are given with y growing upwards, so lly is smaller than ury.
  bottomUp.options = "topdown=false";
  auto blocks = std::make_shared<tok::Blocks>(tok::BlocksFields{
      .children = {std::make_shared<tok::Textblock>(tok::TextblockFields{
                       .name = "store", .llx = 50, .lly = 700, .urx = 400, .ury = 740}),
                   std::make_shared<tok::Imageblock>(tok::ImageblockFields{
                       .name = "logo", .llx = 50, .lly = 500, .urx = 150, .ury = 600}),
                   std::make_shared<tok::Pdfblock>(tok::PdfblockFields{
                       .name = "insert_0", .llx = 300, .lly = 300, .urx = 500, .ury = 600})}});
  // The template has to be a finished file without errors here, because the second play loads it
  // from disk.
  ASSERT_TRUE(
      play({std::make_shared<tok::Page>(pdflib::TokenList{blocks}, bottomUp)}, templ).empty());
  ASSERT_THAT(run("qpdf --check '" + templ + "'"),
              HasSubstr("No syntax or stream encoding errors"));

  // The image, rendered from a red page by poppler; the inserted PDF, a page of our engine.
  const std::string red = (temp / "red.pdf").string();
  redPage(red, 40, 40);
  // With -singlefile no page number is added to the stem, so the result is exactly logo.png, the
  // name used below.
  run("pdftoppm -r 72 -png -singlefile '" + red + "' '" + (temp / "logo").string() + "'");
  ASSERT_TRUE(std::filesystem::exists(temp / "logo.png"));
  const std::string insert = (temp / "insert.pdf").string();
  // 200 by 300 equals the size of the insert_0 Block (500 - 300 and 600 - 300), so fitmethod=meet
  // has no need to scale or leave a margin.
  redPage(insert, 200, 300, "Beilage");

  const std::string out = (temp / "filled.pdf").string();
  tok::PageFields onTemplate;
  // Must equal the name given to the Loadtemplate token below; that name is the link between page
  // and template file.
  onTemplate.template_ = "T";
  auto fonts = std::make_shared<tok::Fonts>(
      tok::FontsFields{.children = {std::make_shared<tok::Loadfont>(
                           tok::LoadfontFields{.name = "Arial", .filename = "Arial.ttf"})}});
  auto templates = std::make_shared<tok::Templates>(
      tok::TemplatesFields{.children = {std::make_shared<tok::Loadtemplate>(
                               tok::LoadtemplateFields{.name = "T", .filename = templ})}});
  // Each child's name must match a Block defined in the template. The square logo is stretched
  // with fitmethod=entire over the whole 100 by 100 Block, which is why the centre of that Block
  // can be probed for red later.
  auto page = std::make_shared<tok::Page>(
      pdflib::TokenList{std::make_shared<tok::Templatetext>(tok::TemplatetextFields{
                            .name = "store",
                            .flowtype = "xhtml",
                            .textoptions = "fontname=Arial encoding=unicode fontsize=20",
                            .useBlock = true,
                            .children = {std::make_shared<tok::Cdata>("Filiale Nord")}}),
                        std::make_shared<tok::Templateimage>(
                            tok::TemplateimageFields{.name = "logo",
                                                     .filename = (temp / "logo.png").string(),
                                                     .fitoptions = "fitmethod=entire"}),
                        std::make_shared<tok::Templatepdf>(tok::TemplatepdfFields{
                            .name = "insert_0",
                            .filename = insert,
                            .fitoptions = "fitmethod=meet position=center"})},
      onTemplate);
  // Fonts and templates come before the page because the page refers to Arial and T by name.
  const auto errors = play({fonts, templates, page}, out);
  EXPECT_TRUE(errors.empty()) << errors.front();

  EXPECT_THAT(run("qpdf --check '" + out + "'"), HasSubstr("No syntax or stream encoding errors"));
  const auto all = words(out);
  // The text "Filiale Nord" arrives as two words, so one of them stands for the whole.
  const Word* store = find(all, "Nord");
  ASSERT_NE(store, nullptr) << run("pdftotext -bbox '" + out + "' -");
  EXPECT_TRUE(inside(*store, 50, 700, 400, 740, 842)) << store->xMin << " " << store->yMin;
  const Word* insertText = find(all, "Beilage");
  ASSERT_NE(insertText, nullptr);
  // In distances from the top the Block spans 842 - 600 = 242 to 842 - 300 = 542.
  EXPECT_TRUE(inside(*insertText, 300, 300, 500, 600, 842))
      << insertText->xMin << " " << insertText->yMin;
  // The middle of the image Block is red; outside the Blocks the page stays white.
  EXPECT_EQ(pixel(out, 100, 842 - 550, temp), (std::array<int, 3>{255, 0, 0}));
  // Row 742 from the top is y = 100 in PDF coordinates, well below the lowest Block, which starts
  // at 300.
  EXPECT_EQ(pixel(out, 250, 842 - 100, temp), (std::array<int, 3>{255, 255, 255}));
}

// Plays the same text twice against one template, once for each direction of the page's y axis,
// and expects the same place on paper both times. The Block's position is stored in the template,
// so the page's own axis must not move the text.
TEST_F(EnginePlayTest, TemplatetextWithoutBlockFillingLandsOnTheBlockOnTopDownAndBottomUpPages) {
  // The Block lies 42 to 64 points below the top of the template page.
  const std::string templ = (temp / "template.pdf").string();
  tok::PageFields bottomUp;
  bottomUp.options = "topdown=false";
  auto blocks = std::make_shared<tok::Blocks>(
      tok::BlocksFields{.children = {std::make_shared<tok::Textblock>(tok::TextblockFields{
                            .name = "title", .llx = 100, .lly = 778, .urx = 300, .ury = 800})}});
  ASSERT_TRUE(
      play({std::make_shared<tok::Page>(pdflib::TokenList{blocks}, bottomUp)}, templ).empty());

  // The template is made once and only read here; fonts, templates and page tokens are built anew
  // in each pass, so no token is played twice.
  for (const char* options : {"topdown=true", "topdown=false"}) {
    // Adds the current option to any failure message, since both passes share the same checks.
    SCOPED_TRACE(options);
    // The option is part of the file name, for example topdown=true.pdf, so the second pass does
    // not overwrite the first result.
    const std::string out = (temp / (std::string(options) + ".pdf")).string();
    tok::PageFields page;
    page.template_ = "T";
    page.options = options;
    auto fonts = std::make_shared<tok::Fonts>(
        tok::FontsFields{.children = {std::make_shared<tok::Loadfont>(
                             tok::LoadfontFields{.name = "Arial", .filename = "Arial.ttf"})}});
    auto templates = std::make_shared<tok::Templates>(
        tok::TemplatesFields{.children = {std::make_shared<tok::Loadtemplate>(
                                 tok::LoadtemplateFields{.name = "T", .filename = templ})}});
    auto text = std::make_shared<tok::Templatetext>(
        tok::TemplatetextFields{.templateName = "T",
                                .name = "title",
                                .flowtype = "xhtml",
                                .textoptions = "fontname=Arial encoding=unicode fontsize=12",
                                .useBlock = false,
                                .children = {std::make_shared<tok::Cdata>("Oben")}});
    const auto errors =
        play({fonts, templates, std::make_shared<tok::Page>(pdflib::TokenList{text}, page)}, out);
    EXPECT_TRUE(errors.empty()) << errors.front();
    const auto all = words(out);
    const Word* word = find(all, "Oben");
    ASSERT_NE(word, nullptr) << run("pdftotext -bbox '" + out + "' -");
    // The expected box does not depend on the option. If y = 778 were taken as a distance from the
    // top on the topdown page, the word would land near the bottom edge and miss the allowed range
    // of 41.5 to 64.5.
    EXPECT_TRUE(inside(*word, 100, 778, 300, 800, 842)) << word->xMin << " " << word->yMin;
  }
}

}  // namespace
