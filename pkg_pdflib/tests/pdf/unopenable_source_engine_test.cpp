// Sources that cannot be opened, played through the player and our engine: each is reported
// with its path and page, nothing is placed, and the document is written all the same. A play
// that fails leaves nothing at the document's name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <pkg_pdflib_tokens/tokens.hpp>

#include "engine_play_support.hpp"

using namespace pdflibtest;
using testing::HasSubstr;

namespace {

// One way for a source to be unopenable, and what its report can be expected to name. The two
// flags differ because a player that loads the document before reaching a page can only name a
// page when the document itself opened.
struct Source {
  const char* kind;
  std::string file;
  std::int64_t page;
  bool namesPage;  // a file that is not there is reported before any page is asked for
  bool pageFault;  // the document opens, its page does not
};

TEST_F(EnginePlayTest, SourcesThatCannotBeOpenedAreReportedAndTheDocumentIsWritten) {
  // The template: one page with a PDF Block.
  const std::string templ = (temp / "template.pdf").string();
  // With topdown=false the y axis points up, so the Block's lly of 100 lies below its ury of 300.
  tok::PageFields bottomUp;
  bottomUp.options = "topdown=false";
  // The name insert_0 is what the Templatepdf, Templateblock and Templatetext tokens below ask
  // for; renaming the Block here means renaming it there.
  auto blocks = std::make_shared<tok::Blocks>(
      tok::BlocksFields{.children = {std::make_shared<tok::Pdfblock>(tok::PdfblockFields{
                            .name = "insert_0", .llx = 100, .lly = 100, .urx = 300, .ury = 300})}});
  // An error in this setup would otherwise surface later as a second report in every play that
  // uses the template, so the test stops here.
  ASSERT_TRUE(
      play({std::make_shared<tok::Page>(pdflib::TokenList{blocks}, bottomUp)}, templ).empty());

  // A sound file serves twice: as the input of the encrypted copy, and as the source whose page 99
  // is asked for.
  const std::string good = (temp / "one_page.pdf").string();
  redPage(good, 200, 100);
  // The header and end marker are present, but the dictionary of object 1 is never closed, and
  // there is neither a cross-reference table nor a trailer.
  const std::string damaged = (temp / "damaged.pdf").string();
  { std::ofstream(damaged) << "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R\n%%EOF\n"; }
  const std::string locked = (temp / "locked.pdf").string();
  // qpdf takes the user password, the owner password and the key length, and the bare -- ends
  // these encryption arguments. None of the trees below passes a password, so the file exists but
  // stays closed.
  run("qpdf --encrypt lager owner 256 -- '" + good + "' '" + locked + "'");
  // A folder with a .pdf name passes a test for existence and fails only on reading, which is why
  // its case expects the page in the report while the missing file does not.
  const std::string folder = (temp / "folder.pdf").string();
  std::filesystem::create_directory(folder);
  const Source sources[] = {
      {"missing", (temp / "missing.pdf").string(), 1, false, false},
      {"damaged", damaged, 1, true, false},
      {"encrypted without its password", locked, 1, true, false},
      {"a directory", folder, 1, true, false},
      {"page beyond the end", good, 99, true, true},
  };

  // One way of using a source in a document. The tree is a function, so each source gets newly
  // built tokens carrying its own path and page.
  struct Player {
    const char* token;
    std::function<pdflib::TokenList(const Source&)> tree;
    // The document is loaded ahead of the pages: only a page fault can name the page.
    bool loadsAhead = false;
  };
  // Loads the good template as T, the name that onTemplate puts on its page. Only the source under
  // test can then fail in the trees that use both.
  const auto templates = [&] {
    return std::make_shared<tok::Templates>(
        tok::TemplatesFields{.children = {std::make_shared<tok::Loadtemplate>(
                                 tok::LoadtemplateFields{.name = "T", .filename = templ})}});
  };
  const auto onTemplate = [](pdflib::TokenPtr child) {
    tok::PageFields fields;
    fields.template_ = "T";
    return std::make_shared<tok::Page>(pdflib::TokenList{std::move(child)}, fields);
  };
  // A red square that the children of a Mergepdf would draw, outside any page if they were played.
  const auto square = [] {
    return std::make_shared<tok::Rectangle>(
        tok::RectangleFields{.llx = 0, .lly = 0, .urx = 10, .ury = 10});
  };
  // The first four players hold path and page on the same token. The last three name the path on a
  // load token and the page on the Page, so for them loadsAhead is true.
  const Player players[] = {
      {"Pdf",
       [](const Source& s) {
         return pdflib::TokenList{std::make_shared<
             tok::Page>(pdflib::TokenList{std::make_shared<tok::Pdf>(tok::PdfFields{
             .filename = s.file, .page = s.page, .x = 10, .y = 10, .width = 100, .height = 50})})};
       }},
      {"Templatepdf",
       [&](const Source& s) {
         return pdflib::TokenList{
             templates(), onTemplate(std::make_shared<tok::Templatepdf>(tok::TemplatepdfFields{
                              .name = "insert_0", .filename = s.file, .page = s.page}))};
       }},
      {"Templateblock",
       [&](const Source& s) {
         return pdflib::TokenList{
             templates(), onTemplate(std::make_shared<tok::Templateblock>(tok::TemplateblockFields{
                              .name = "insert_0", .filename = s.file, .page = s.page}))};
       }},
      {"Mergepdf",
       [&](const Source& s) {
         // The empty Page after the Mergepdf gives the document a page even when the merge
         // contributes none.
         return pdflib::TokenList{std::make_shared<tok::Mergepdf>(tok::MergepdfFields{
                                      .filename = s.file, .page = s.page, .children = {square()}}),
                                  std::make_shared<tok::Page>(pdflib::TokenList{})};
       }},
      {"master page",
       [](const Source& s) {
         tok::PageFields fields;
         fields.master = "M";
         fields.masterpage = s.page;
         return pdflib::TokenList{
             std::make_shared<tok::Masterpages>(tok::MasterpagesFields{
                 .children = {std::make_shared<tok::Loadmasterpage>(
                     tok::LoadmasterpageFields{.name = "M", .filename = s.file})}}),
             std::make_shared<tok::Page>(pdflib::TokenList{}, fields)};
       },
       true},
      {"template page",
       [&](const Source& s) {
         tok::PageFields fields;
         fields.template_ = "S";
         fields.templatepage = s.page;
         // Its Blocks are left unfilled without a second report.
         auto text = std::make_shared<tok::Templatetext>(
             tok::TemplatetextFields{.templateName = "S",
                                     .name = "insert_0",
                                     .flowtype = "xhtml",
                                     .useBlock = true,
                                     .children = {std::make_shared<tok::Cdata>("Beilage")}});
         return pdflib::TokenList{
             std::make_shared<tok::Templates>(tok::TemplatesFields{
                 .children = {std::make_shared<tok::Loadtemplate>(
                     tok::LoadtemplateFields{.name = "S", .filename = s.file})}}),
             std::make_shared<tok::Page>(pdflib::TokenList{text}, fields)};
       },
       true},
      {"Templatepage",
       [&](const Source& s) {
         tok::PageFields fields;
         fields.template_ = "S";
         fields.templatepage = s.page;
         // The square after it is still drawn.
         return pdflib::TokenList{
             std::make_shared<tok::Templates>(tok::TemplatesFields{
                 .children = {std::make_shared<tok::Loadtemplate>(
                     tok::LoadtemplateFields{.name = "S", .filename = s.file})}}),
             std::make_shared<tok::Page>(
                 pdflib::TokenList{std::make_shared<tok::Templatepage>(tok::TemplatepageFields{}),
                                   square()},
                 fields)};
       },
       true},
  };

  // Counts across both loops and is never reset, so no play overwrites another's file: player
  // index 2 with source index 3 writes out13.pdf.
  int n = 0;
  for (const Player& player : players) {
    for (const Source& source : sources) {
      SCOPED_TRACE(std::string(player.token) + ", " + source.kind);
      const std::string out = (temp / ("out" + std::to_string(n++) + ".pdf")).string();
      std::vector<std::string> errors;
      // An unopenable source must come back as a message, not as an exception. A failed ASSERT
      // ends the whole test, so the remaining combinations are not played.
      ASSERT_NO_THROW(errors = play(player.tree(source), out));
      // Exactly one report: a follow-up error from a Block or page that depends on the source
      // would make it two. It also guards the access to errors[0] below.
      ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
      EXPECT_THAT(errors[0], HasSubstr(source.file));
      // Pdf with the missing file checks the path alone, as namesPage is false. The master page
      // with the damaged file also checks the path alone, as pageFault is false; with page 99 it
      // must name "page 99".
      if (player.loadsAhead ? source.pageFault : source.namesPage) {
        EXPECT_THAT(errors[0], HasSubstr("page " + std::to_string(source.page)));
      }
      EXPECT_THAT(run("qpdf --check '" + out + "'"),
                  HasSubstr("No syntax or stream encoding errors"));
      // Nothing of the source was placed: the page is as white as it began.
      EXPECT_EQ(run("pdftotext '" + out + "' - | tr -d '[:space:]'"), "");
      // The token is a const char*, so it is turned into a string to compare the text and not the
      // addresses.
      if (std::string(player.token) == "Templatepage") {
        // The qdf form writes content streams uncompressed, so the path operators can be searched
        // as text. They trace the corners of square(): (0,0), (0,10), (10,10), (10,0), then close.
        EXPECT_THAT(run("qpdf --qdf --object-streams=disable '" + out + "' -"),
                    HasSubstr("0 0 m\n0 10 l\n10 10 l\n10 0 l\nh"));
      }
    }
  }
}

// Unlike an unopenable source, an unknown page option makes play throw. The second play reuses the
// same name with the bad option removed, so a leftover file or state from the first would show.
TEST_F(EnginePlayTest, AFailedPlayLeavesNothingAtTheDocumentsNameAndTheNextPlaySucceeds) {
  const std::string out = (temp / "slip.pdf").string();
  const auto tree = [](const std::string& pageOptions) {
    tok::PageFields fields;
    fields.options = pageOptions;
    return pdflib::TokenList{std::make_shared<tok::Page>(pdflib::TokenList{}, fields)};
  };
  EXPECT_ANY_THROW(play(tree("topdown=false nosuchoption=1"), out));
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_NO_THROW(play(tree("topdown=false"), out));
  EXPECT_THAT(run("qpdf --check '" + out + "'"), HasSubstr("No syntax or stream encoding errors"));
}

}  // namespace
