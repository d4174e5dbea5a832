/*
 * Builds two complete token trees the way an application would, a packing slip and a sticker
 * sheet, and checks that they validate and write the expected JSON. The builders take plain texts,
 * wrap them in CDATA tokens, group them into pages and hang the pages under one Document inside a
 * Pdflib root. The tests then validate the root, call toJson and walk down the written maps by
 * position, so the order in which the builders add children matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "json_fixture.hpp"
#include "pkg_pdflib_tokens/tokens.hpp"

namespace pdflib::tokens {
namespace {

using std::make_shared;
using testing::dump;
using testing::normalised;

// Points per millimetre, 72 / 25.4. Layouts below are in millimetres and multiplied by this on the
// way into a token, so 10 mm becomes about 28.35 points.
constexpr double kPointsPerMm = 2.834645669291339;

TokenPtr loadfont(const char* name, const char* filename) {
  return make_shared<Loadfont>(LoadfontFields{
      .name = name, .filename = filename, .encoding = "unicode", .options = "embedding=true"});
}

// Keeps the order of the texts, one CDATA token for each; an empty vector gives an empty list.
TokenList cdataOf(const std::vector<std::string>& texts) {
  TokenList out;
  for (const std::string& text : texts) out.push_back(make_shared<Cdata>(text));
  return out;
}

// The packing slip: fonts, a style sheet, and per page a footer and a body text flow.
std::shared_ptr<Pdflib> packingSlip(const std::vector<std::vector<std::string>>& pages) {
  // Fonts and style sheet come first, so page n sits at index n + 1 of the document's children,
  // counting pages from 1. The tests index by this.
  TokenList children{
      make_shared<Fonts>(FontsFields{.children = {loadfont("VeraMono", "VeraMono.ttf"),
                                                  loadfont("Arial", "Arial.ttf"),
                                                  loadfont("ArialBold", "Arial Bold.ttf")}}),
      make_shared<Stylesheet>(cdataOf(
          {"h1 {fontname=ArialBold fontsize=14 leading=6.25 encoding=unicode charref=true}",
           "h2 {fontname=ArialBold fontsize=12 leading=6.25 encoding=unicode charref=true}",
           "h3 {fontname=ArialBold fontsize=10 leading=6.25 encoding=unicode charref=true}",
           "p {fontname=VeraMono fontsize=10 leading=6.25 encoding=unicode charref=true}",
           "footer {fontname=Arial fontsize=8 leading=6.25 encoding=unicode charref=true}"}))};
  // With no pages the loop does not run and the document keeps just its two leading children.
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // The page number is i + 1, so the first of two pages reads "1 / 2", with an em space on both
    // sides of the dash.
    const std::string footer = "<footer>Duvivedor_proj\u2003-\u2003" + std::to_string(i + 1) +
                               " / " + std::to_string(pages.size()) + "</footer>";
    // The footer goes in before the body because the test reads it as the page's first child. With
    // topdown=false y grows upward from the lower edge, so the footer box covers the lowest 10 mm
    // of the page.
    children.push_back(make_shared<Page>(
        TokenList{
            make_shared<Textflow>(cdataOf({footer}), TextflowFields{.llx = 10 * kPointsPerMm,
                                                                    .lly = 0.0,
                                                                    .urx = 200 * kPointsPerMm,
                                                                    .ury = 10 * kPointsPerMm,
                                                                    .options = "showborder=false"}),
            make_shared<Textflow>(cdataOf(pages[i]),
                                  TextflowFields{.llx = 10 * kPointsPerMm,
                                                 .lly = 0.0,
                                                 .urx = 200 * kPointsPerMm,
                                                 .ury = 287 * kPointsPerMm,
                                                 .options = "showborder=false"})},
        PageFields{.options = "topdown=false"}));
  }
  // The number after the child list is the grid size: 10 mm, written under "gridsize".
  return make_shared<Pdflib>(
      TokenList{make_shared<Document>(std::move(children), "/home/u/proj/duvivedor_proj.pdf",
                                      "/tmp/home/u/proj/duvivedor_proj.tmp.pdf")},
      10 * kPointsPerMm, PdflibFields{.comment = "Create stacks"});
}

// The sticker sheet: per page up to sixteen framed stickers with a coloured border.
std::shared_ptr<Pdflib> stickerSheet(const std::vector<std::string>& texts) {
  // Two columns on a 210 mm wide page with three gaps of 5 mm: (210 - 15) / 2 = 97.5 mm.
  const double w = (210 - (5 * 2 + 5)) / 2.0;
  // Eight rows on 297 mm with nine gaps of 5 mm: (297 - 45) / 8 = 31.5 mm.
  const double h = (297 - (5 * 8 + 5)) / 8.0;
  TokenList children{
      make_shared<Fonts>(FontsFields{
          .children = {loadfont("Arial", "Arial.ttf"), loadfont("ArialBold", "Arial Bold.ttf")}}),
      make_shared<Stylesheet>(
          cdataOf({"p {fontname=Arial fontsize=16 leading=16 encoding=unicode charref=true}"}))};
  // Each round takes the next 16 texts: 17 texts give rounds starting at 0 and 16, hence two
  // pages. No texts give no page.
  for (std::size_t first = 0; first < texts.size(); first += 16) {
    TokenList frames;
    // Both restart at the 5 mm margin for each page, in millimetres.
    double x = 5, y = 5;
    for (std::size_t i = first; i < std::min(texts.size(), first + 16); ++i) {
      // The comment holds the position on the page, not in the whole list, so text 16 gets "0" on
      // the second page.
      frames.push_back(make_shared<Textframe>(TextframeFields{
          .x = x * kPointsPerMm,
          .y = y * kPointsPerMm,
          .width = w * kPointsPerMm,
          .height = h * kPointsPerMm,
          .textoptions = "alignment=center",
          .options = "showborder=false fitmethod=auto verticalalign=center "
                     "firstlinedist=capheight lastlinedist=descender",
          .comment = std::to_string(i - first),
          .children = {make_shared<Border>("rgba(76,175,80,0.196078)", 5 * kPointsPerMm),
                       make_shared<Cdata>(texts[i])}}));
      // Fills row by row: x goes 5, 107.5, then 210, which is past 205 and wraps to the next row.
      // The eighth row starts at y = 260.5 and ends at 292, leaving the 5 mm margin.
      x += w + 5;
      if (x > 205) {
        x = 5;
        y += h + 5;
      }
    }
    // The page size is given here because the defaults are the rounded 595 by 842 points, while
    // 210 mm is about 595.28.
    children.push_back(make_shared<Page>(
        std::move(frames), PageFields{.width = 210 * kPointsPerMm, .height = 297 * kPointsPerMm}));
  }
  return make_shared<Pdflib>(
      TokenList{make_shared<Document>(std::move(children), "/home/u/proj/stickers_proj.pdf",
                                      "/tmp/home/u/proj/stickers_proj.pdf")},
      10 * kPointsPerMm);
}

TEST(ApplicationTrees, PackingSlipTreeIsValidAndWritesItsPages) {
  auto root = packingSlip({{"<h1>Store 1</h1><p></p>", "<p>• Poster 12x</p>"}, {"<p>x</p>"}});
  // doValidate hands back the token it was called on, so the addresses are compared.
  EXPECT_EQ(&root->doValidate(), root.get());

  const JsonMap written = root->toJson();
  EXPECT_EQ(written.find("comment")->asText(), "Create stacks");
  EXPECT_EQ(written.find("gridsize")->asReal(), 10 * kPointsPerMm);
  // The references from here on reach into the written map, which has to outlive them.
  const JsonMap& document = *written.find("children")->asList()->front().asMap();
  EXPECT_EQ(document.find("options")->asText(),
            "compatibility=1.7 optimize=true linearize=true objectstreams={other} openmode=layers");
  const JsonList& parts = *document.find("children")->asList();
  ASSERT_EQ(parts.size(), 4u);  // fonts, style sheet, two pages
  const JsonMap& page = *parts[2].asMap();
  EXPECT_EQ(page.find("options")->asText(), "topdown=false");
  // The builder sets no page width, so the default shows up.
  EXPECT_EQ(*page.find("width"), Value(595.0));
  const JsonMap& footer = *page.find("children")->asList()->front().asMap();
  // Comparing the key list checks order and absence together: lly is there although it is 0.0,
  // while the unset textoptions and comment are not.
  EXPECT_EQ(footer.keys(), (std::vector<std::string>{"type", "name", "llx", "lly", "urx", "ury",
                                                     "rotate", "flowtype", "options", "children"}));
  EXPECT_EQ(footer.find("children")->asList()->front().asMap()->find("text")->asText(),
            "<footer>Duvivedor_proj\u2003-\u20031 / 2</footer>");
}

TEST(ApplicationTrees, AnEmptyPackingSlipHasOnlyFontsAndStyles) {
  auto root = packingSlip({});
  EXPECT_NO_THROW(root->doValidate());
  EXPECT_EQ(root->children().front()->children().size(), 2u);
}

TEST(ApplicationTrees, StickerSheetTreeIsValidAndWritesItsFrames) {
  std::vector<std::string> texts;
  // Seventeen is one more than a page holds, which forces a second page.
  for (int i = 0; i < 17; ++i) texts.push_back("<p>" + std::to_string(i) + ", Store</p>");
  auto root = stickerSheet(texts);
  EXPECT_EQ(&root->doValidate(), root.get());

  const JsonMap written = root->toJson();
  EXPECT_FALSE(written.contains("comment"));
  const JsonList& parts =
      *written.find("children")->asList()->front().asMap()->find("children")->asList();
  ASSERT_EQ(parts.size(), 4u);  // fonts, style sheet, a full page and a page of one
  const JsonList& firstPage = *parts[2].asMap()->find("children")->asList();
  const JsonList& secondPage = *parts[3].asMap()->find("children")->asList();
  ASSERT_EQ(firstPage.size(), 16u);
  ASSERT_EQ(secondPage.size(), 1u);
  // The lone sticker starts again at the 5 mm corner, 14.17 points, and is 97.5 mm or 276.38
  // points wide. Its text is number 16 but its comment is "0".
  EXPECT_EQ(dump(*secondPage.front().asMap()), normalised(R"j({
      "type":"Textframe","name":"","x":14.173228346456695,"y":14.173228346456695,
      "width":276.37795275590554,"height":89.29133858267717,"rotate":0.0,"fillColor":"",
      "fillAlpha":0.0,"indent":0.0,"indentLeft":0.0,"indentTop":0.0,"indentRight":0.0,
      "indentBottom":0.0,"flowtype":"xhtml","textoptions":"alignment=center",
      "options":"showborder=false fitmethod=auto verticalalign=center firstlinedist=capheight lastlinedist=descender",
      "comment":"0",
      "children":[
        {"type":"Border","fillColor":"","borderThickness":14.173228346456695,
         "borderColor":"rgba(76,175,80,0.196078)","borderColorTop":"","borderColorBottom":"",
         "borderColorLeft":"","borderColorRight":"","children":[]},
        {"type":"CDATA","text":"<p>16, Store</p>","children":[]}]})j"));
  EXPECT_EQ(*firstPage[15].asMap()->find("comment"), Value("15"));
}

// The same trees with a token in the wrong place are refused before anything is played.
TEST(ApplicationTrees, AMisplacedTokenIsRefused) {
  // The tree is the valid sticker sheet, so the stray CDATA added directly under the document is
  // the one reason left for the refusal.
  auto root = stickerSheet({"<p>1</p>"});
  auto& document = root->children().front();
  document->children().push_back(make_shared<Cdata>("stray"));
  EXPECT_THROW(root->doValidate(), vx::Exception);
}

}  // namespace
}  // namespace pdflib::tokens
