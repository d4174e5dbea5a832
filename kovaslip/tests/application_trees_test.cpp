// The application's own trees, as kovaslip/core/pdf_trees.cpp builds them for the job.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kovaslip/pdf_trees.hpp"
#include "pkg_pdflib_interfaces/value_dump.hpp"
#include "pkg_pdflib_tokens/tokens.hpp"

namespace pdflib::tokens {
namespace {

using pdf_trees::kPointsPerMm;
using std::make_shared;

// The keys stay in the order they are written, so comparing two dumps also catches a changed key
// order.
std::string dump(const JsonMap& map) { return toOrderedJson(map).dump(); }
// Parsing and dumping again drops the line breaks and indentation of a raw string literal but
// keeps its key order, so the result can be compared with dump() character by character.
std::string normalised(const std::string& json) {
  return nlohmann::ordered_json::parse(json).dump();
}

std::shared_ptr<Pdflib> packingSlip(const std::vector<std::vector<std::string>>& pages) {
  return pdf_trees::packingSlip(pages, "Duvivedor_proj", "/home/u/proj/duvivedor_proj.pdf",
                                "/tmp/home/u/proj/duvivedor_proj.tmp.pdf");
}

// Every sticker in the default green of a sheet without a colour column.
std::shared_ptr<Pdflib> stickerSheet(const std::vector<std::string>& texts) {
  std::vector<pdf_trees::Sticker> stickers;
  for (const auto& text : texts) stickers.push_back({text, "rgba(76,175,80,0.196078)"});
  return pdf_trees::stickerSheet(stickers, 2, 8, "/home/u/proj/stickers_proj.pdf",
                                 "/tmp/home/u/proj/stickers_proj.pdf");
}

TEST(ApplicationTrees, PackingSlipTreeIsValidAndWritesItsPages) {
  auto root = packingSlip({{"<h1>Store 1</h1><p></p>", "<p>• Poster 12x</p>"}, {"<p>x</p>"}});
  // doValidate throws for a tree it refuses and otherwise returns the token it was called on, so
  // comparing addresses checks both.
  EXPECT_EQ(&root->doValidate(), root.get());

  const JsonMap written = root->toJson();
  EXPECT_EQ(written.find("comment")->asText(), "Create stacks");
  EXPECT_EQ(written.find("gridsize")->asReal(), 10 * kPointsPerMm);
  const JsonMap& document = *written.find("children")->asList()->front().asMap();
  EXPECT_EQ(document.find("options")->asText(),
            "compatibility=1.7 optimize=true linearize=true objectstreams={other} openmode=layers");
  const JsonList& parts = *document.find("children")->asList();
  // An ASSERT, since parts[2] below would read past the end of a shorter list.
  ASSERT_EQ(parts.size(), 4u);  // fonts, style sheet, two pages
  const JsonMap& page = *parts[2].asMap();
  EXPECT_EQ(page.find("options")->asText(), "topdown=false");
  EXPECT_EQ(*page.find("width"), Value(595.0));
  const JsonMap& footer = *page.find("children")->asList()->front().asMap();
  EXPECT_EQ(footer.keys(), (std::vector<std::string>{"type", "name", "llx", "lly", "urx", "ury",
                                                     "rotate", "flowtype", "options", "children"}));
  // Page numbers count from 1, so the first of two pages reads "1 / 2"; the blanks around the
  // hyphen are em spaces (U+2003).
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
  // Two columns by eight rows hold 16 stickers, so 17 fill one page and leave the last, "16,
  // Store", alone on the second.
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
  // The measures are millimetres times kPointsPerMm: x, y and the border are 5 mm, the indents 1.5
  // mm. The frame is 97.5 by 31.5 mm, which is (210 - 3 x 5) / 2 by (297 - 9 x 5) / 8 on A4.
  // "comment" holds the place on the page, counted from 0 again on each page, hence "0" for the
  // 17th sticker.
  EXPECT_EQ(dump(*secondPage.front().asMap()), normalised(R"j({
      "type":"Textframe","name":"","x":14.173228346456695,"y":14.173228346456695,
      "width":276.37795275590554,"height":89.29133858267717,"rotate":0.0,"fillColor":"",
      "fillAlpha":0.0,"indent":0.0,"indentLeft":4.251968503937008,"indentTop":4.251968503937008,
      "indentRight":4.251968503937008,"indentBottom":4.251968503937008,"flowtype":"xhtml",
      "textoptions":"alignment=center",
      "options":"showborder=false fitmethod=auto verticalalign=center firstlinedist=capheight lastlinedist=descender",
      "comment":"0",
      "children":[
        {"type":"Border","fillColor":"","borderThickness":14.173228346456695,
         "borderColor":"rgba(76,175,80,0.196078)","borderColorTop":"","borderColorBottom":"",
         "borderColorLeft":"","borderColorRight":"","children":[]},
        {"type":"CDATA","text":"<p>16, Store</p>","children":[]}]})j"));
  EXPECT_EQ(*firstPage[15].asMap()->find("comment"), Value("15"));
}

// A text met before takes the first one's colour wherever it stands, and its place when that one
// is on the same page; pages made one at a time are the whole sheet's pages.
TEST(ApplicationTrees, EqualStickerTextsShareTheFirstOnesColourAndPlace) {
  std::vector<pdf_trees::Sticker> stickers;
  for (int i = 0; i < 20; ++i) {
    // Texts and colours all differ at first, so any sharing below comes from the two texts copied
    // next.
    stickers.push_back({"<p>" + std::to_string(i) + "</p>", "c" + std::to_string(i)});
  }
  stickers[3].text = stickers[1].text;   // same page
  stickers[18].text = stickers[2].text;  // next page
  auto root = pdf_trees::stickerSheet(stickers, 2, 8, "/s.pdf", "/t.pdf");
  const TokenList& pages = root->children().front()->children();
  ASSERT_EQ(pages.size(), 4u);
  // Gives a frame's place and border colour, such as "4 c4". The document's first two children are
  // the fonts and the style sheet, so page 0 is child 2.
  const auto frame = [&](std::size_t page, std::size_t i) {
    const JsonMap json = pages[2 + page]->children()[i]->toJson();
    const JsonMap& border = *json.find("children")->asList()->front().asMap();
    return json.find("comment")->asText() + " " + border.find("borderColor")->asText();
  };
  // Sticker 3 still has its own frame in the list, but drawn at place 1 in colour c1.
  EXPECT_EQ(frame(0, 3), "1 c1");
  // Later stickers don't move up: number 4 keeps place 4.
  EXPECT_EQ(frame(0, 4), "4 c4");
  // Sticker 18 is at place 18 - 16 = 2 of its page; its equal is on the page before, so only the
  // colour c2 is taken over.
  EXPECT_EQ(frame(1, 2), "2 c2");
  EXPECT_EQ(frame(1, 3), "3 c19");

  // stickerSheetPage uses the colours as they stand, so sharing has to run over the whole list
  // first; without it sticker 18 would come out in c18.
  pdf_trees::shareColours(stickers);
  EXPECT_EQ(pdf_trees::stickerSheetPageCount(stickers.size(), 2, 8), 2u);
  for (std::size_t page = 0; page < 2; ++page) {
    const TokenList alone = pdf_trees::stickerSheetPage(stickers, page, 2, 8);
    // Must hold before the loop, which uses the same index in both lists.
    ASSERT_EQ(alone.size(), pages[2 + page]->children().size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
      EXPECT_EQ(dump(alone[i]->toJson()), dump(pages[2 + page]->children()[i]->toJson()));
    }
  }
}

// The same trees with a token in the wrong place are refused before anything is played.
TEST(ApplicationTrees, AMisplacedTokenIsRefused) {
  auto root = stickerSheet({"<p>1</p>"});
  auto& document = root->children().front();
  // In the valid sheet a Cdata sits inside a Textframe; here it is put directly under the
  // document, beside the pages.
  document->children().push_back(make_shared<Cdata>("stray"));
  EXPECT_THROW(root->doValidate(), vx::Exception);
}

}  // namespace
}  // namespace pdflib::tokens
