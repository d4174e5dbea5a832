/*
 * Plays small documents against a recording library to check how templates are loaded and how
 * their Blocks are filled with PDF pages, images and text. TemplateFixture scripts the library's
 * answers and builds a document whose templates come before its page, so that a template is loaded
 * when the page asks for it. The tests then compare the recorded calls, the errors sent to
 * listeners and the exception that ended the play. Two kinds of failure are kept apart: some are
 * reported while the play goes on, others end it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <pkg_pdflib_tokens/cdata.hpp>
#include <pkg_pdflib_tokens/document.hpp>
#include <pkg_pdflib_tokens/loadtemplate.hpp>
#include <pkg_pdflib_tokens/page.hpp>
#include <pkg_pdflib_tokens/templateblock.hpp>
#include <pkg_pdflib_tokens/templateimage.hpp>
#include <pkg_pdflib_tokens/templatepage.hpp>
#include <pkg_pdflib_tokens/templatepdf.hpp>
#include <pkg_pdflib_tokens/templates.hpp>
#include <pkg_pdflib_tokens/templatetext.hpp>

#include "pcos_script.hpp"
#include "player_test_support.hpp"

using namespace pdflibtest;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// A template "T" (document 5, template page 9) with two Blocks: b0 under the field fieldA at
// 10 20 110 60, and b1 without a field (found under its name).
class TemplateFixture : public PlayerFixture {
 public:
  // The files have to exist because missing ones are reported before the library is asked; their
  // content is irrelevant, since the library's answers are scripted. These answers match by the
  // start of the call, so unless a test adds a more specific one, opened documents get handle 5
  // and opened pages handle 9.
  TemplateFixture() {
    std::ofstream(temp / "t.pdf") << "%PDF";
    std::ofstream(temp / "in.pdf") << "%PDF";
    std::ofstream(temp / "logo.png") << "png";
    fake.answer("PDF_get_option(h, \"scope\", \"\")", "2");
    fake.answer("PDF_open_pdi_document", "5");
    fake.answer("PDF_open_pdi_page", "9");
    fake.answer("PDF_get_errmsg", "boom");
    // Describes document 5 as pCOS would: two information entries, one page and two Blocks on it.
    // The second entry is a number on purpose, to show what is kept for entries that are not
    // strings.
    PcosScript pcos(fake, 5);
    pcos.length("/Info", 2).length("pages", 1).length("pages[0]/blocks", 2);
    pcos.set("/Info[0]", "string", "Slips").set("/Info[1]", "number", "3");
    fake.answer("PDF_pcos_get_string(h, 5, \"/Info[0].key\")", "Title");
    fake.answer("PDF_pcos_get_string(h, 5, \"/Info[1].key\")", "Count");
    // Only b0 has a Custom/field entry, so it is registered as fieldA, while b1 falls back to its
    // own name.
    pcos.set("pages[0]/blocks[0]/Name", "name", "b0")
        .set("pages[0]/blocks[0]/Custom/field", "string", "fieldA");
    pcos.set("pages[0]/blocks[1]/Name", "name", "b1");
    const char* rect[] = {"10", "20", "110", "60"};
    for (int i = 0; i < 4; ++i) {
      pcos.set("pages[0]/blocks[0]/rect[" + std::to_string(i) + "]", "number", rect[i]);
    }
  }

  // Builds a document with one page around the given tokens. An empty templateName gives a page
  // without a template, though the template "T" is still loaded.
  std::shared_ptr<tok::Pdflib> script(pdflib::TokenList pageChildren,
                                      std::string templateName = "T") {
    tok::PageFields page;
    page.template_ = std::move(templateName);
    tok::DocumentFields fields;
    fields.tempdirname = "/t";
    auto templates = std::make_shared<tok::Templates>(tok::TemplatesFields{
        .children = {std::make_shared<tok::Loadtemplate>(
            tok::LoadtemplateFields{.name = "T", .filename = (temp / "t.pdf").string()})}});
    auto document = std::make_shared<tok::Document>(
        pdflib::TokenList{templates, std::make_shared<tok::Page>(std::move(pageChildren), page)},
        (temp / "r.pdf").string(), "", fields);
    return std::make_shared<tok::Pdflib>(pdflib::TokenList{document}, 10.0);
  }

  // The play's failure, or "no failure"; listener lines go to `events`.
  std::string failure(std::shared_ptr<tok::Pdflib> root) {
    try {
      play(std::move(root), &events);
    } catch (const std::exception& e) {
      return e.what();
    }
    return "no failure";
  }

  // Picks the error lines out of the recorded events and cuts off the six characters of "error ".
  // It sees events only when the play was given `events`, as failure() does.
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const std::string& line : events) {
      if (line.rfind("error ", 0) == 0) out.push_back(line.substr(6));
    }
    return out;
  }

  std::vector<std::string> events;
};

// Returns the base pointer type, so the call can stand directly in a token list.
pdflib::TokenPtr templatepdf(tok::TemplatepdfFields fields) {
  return std::make_shared<tok::Templatepdf>(std::move(fields));
}

TEST(PlayerTemplateTest, LoadingReadsTheBlocksThroughASecondOpening) {
  TemplateFixture f;
  EXPECT_EQ(f.failure(f.script({})), "no failure");
  EXPECT_THAT(
      f.fake.calls("PDF_open_pdi_document"),
      ElementsAre("PDF_open_pdi_document(h, \"" + (f.temp / "t.pdf").string() + "\", 0, \"\")",
                  "PDF_open_pdi_document(h, \"" + (f.temp / "t.pdf").string() + "\", 0, \"\")"));
  // The reading document is closed at once, the template itself with the document.
  const auto calls = f.calls();
  // Both openings were answered with handle 5, so the two closes can only be counted, not told
  // apart.
  const auto closes = std::count(calls.begin(), calls.end(), "PDF_close_pdi_document(h, 5)");
  EXPECT_EQ(closes, 2);
  // One page opening for two document openings: the Blocks are read by pCOS paths, which need no
  // page handle.
  EXPECT_THAT(f.fake.calls("PDF_open_pdi_page"),
              ElementsAre("PDF_open_pdi_page(h, 5, 1, \"cloneboxes=true\")"));
  EXPECT_THAT(f.fake.calls("PDF_fit_pdi_page"), ElementsAre("PDF_fit_pdi_page(h, 9, 0, 0, \"\")"));
}

TEST(PlayerTemplateTest, LoadingKeepsTheInformationEntriesAndTheBlocksByFieldName) {
  TemplateFixture f;
  // The controller is made without playing it, so that the listener can be added before doPlay().
  auto c = f.controller(f.script({}));
  std::vector<std::string> seen;
  auto listener = std::make_shared<RecordingListener>(f.events);
  // While the page plays, the template's maps are there; the document's end forgets them.
  listener->onStartPage = [&] {
    for (const auto& [key, value] : *c->dictData.templateInfos.find("T"))
      seen.push_back(key + "=" + value);
    for (const auto& [field, name] : *c->dictData.templateBlockNames.find("T")) {
      seen.push_back(field + "->" + name);
    }
    const auto& blocks = *c->dictData.templateBlocks.find("T");
    seen.push_back("llx " + std::to_string(static_cast<int>((*blocks.find("fieldA"))->getLLX())));
  };
  c->addControllerListener(listener);
  await(f.scheduler, c->doPlay());
  // For the number entry the type name is kept in place of the value, hence Count=number and not
  // 3. The Block maps use the field name as key: fieldA leads to b0.
  EXPECT_THAT(seen, ElementsAre("Title=Slips", "Count=number", "fieldA->b0", "b1->b1", "llx 10"));
  EXPECT_TRUE(c->dictData.templateBlocks.empty());
}

TEST(PlayerTemplateTest, WithoutAnOutputDocumentTheBlocksAreReadInsideAScratchDocument) {
  TemplateFixture f;
  // The scope is answered as a string number, which PDF_get_string turns into "document".
  f.fake.answer("PDF_get_option(h, \"scope\", \"\")", "0");
  f.fake.answer("PDF_get_string(h, 0, \"\")", "document");
  // Opening the output file fails with -1, while the scratch document, recognised by its empty
  // file name, gets 3.
  f.fake.answer("PDF_begin_document", "-1");
  f.fake.answer("PDF_begin_document(h, \"\", 0, \"\")", "3");
  auto c = f.controller(f.script({}, ""));
  std::size_t blocks = 0;
  auto listener = std::make_shared<RecordingListener>(f.events);
  // The count is taken at the start of the page because the maps are emptied when the document
  // ends.
  listener->onStartPage = [&] { blocks = c->dictData.templateBlocks.find("T")->size(); };
  c->addControllerListener(listener);
  await(f.scheduler, c->doPlay());
  EXPECT_EQ(blocks, 2u);
  std::vector<std::string> scratch;
  // Keeps the scratch document's opening calls and the ends and template openings around them. The
  // output document's own begin calls are left out, but its end calls pass the filter.
  for (const std::string& line : f.calls()) {
    if (line.find("(h, \"\", 0, \"\")") != std::string::npos ||
        line.rfind("PDF_begin_page_ext(h, 1, 1", 0) == 0 || line.rfind("PDF_end_", 0) == 0 ||
        line.rfind("PDF_open_pdi_document", 0) == 0 ||
        line.rfind("PDF_close_pdi_document", 0) == 0) {
      scratch.push_back(line);
    }
  }
  const std::string t =
      "PDF_open_pdi_document(h, \"" + (f.temp / "t.pdf").string() + "\", 0, \"\")";
  // The second opening of the template lies inside the 1 by 1 scratch page and is closed before
  // that page ends. The next two end calls belong to the output document, and the template from
  // the first opening is closed last.
  EXPECT_THAT(scratch, ElementsAre(t, "PDF_begin_document(h, \"\", 0, \"\")",
                                   "PDF_begin_page_ext(h, 1, 1, \"\")", t,
                                   "PDF_close_pdi_document(h, 5)", "PDF_end_page_ext(h, \"\")",
                                   "PDF_end_document(h, \"\")", "PDF_end_page_ext(h, \"\")",
                                   "PDF_end_document(h, \"\")", "PDF_close_pdi_document(h, 5)"));
}

TEST(PlayerTemplateTest, MissingTemplateFileIsReportedAndThePlayGoesOn) {
  TemplateFixture f;
  // The fixture has already created the file, so it must be removed before the play.
  std::filesystem::remove(f.temp / "t.pdf");
  // The page names no template, so the only error expected is the one from loading.
  EXPECT_EQ(f.failure(f.script({}, "")), "no failure");
  EXPECT_THAT(f.errors(), ElementsAre("File does not exist: " + (f.temp / "t.pdf").string()));
  EXPECT_THAT(f.fake.calls("PDF_open_pdi_document"), IsEmpty());
}

TEST(PlayerTemplateTest, TemplatepdfFillsTheBlockWithAnImportedPage) {
  const std::string in = "PDF_open_pdi_page(h, 5, 2, \"\")";
  // One table row. answers is a flat list of pairs, and DIR in an expected error stands for the
  // temporary directory, which is not known until the row's fixture exists.
  struct Case {
    const char* what;
    tok::TemplatepdfFields fields;
    std::vector<std::string> answers;  // call line, answer
    std::vector<std::string> gstates;
    std::vector<std::string> fills;
    std::vector<std::string> errors;
  };
  // The first 9 in a fill call is the template page, the last the imported page; both openings
  // were given the same handle. A throwing fill gives two errors, the exception's text and then
  // the general message with the library's "boom", and the play still goes on.
  const std::vector<Case> cases = {
      {"opaque",
       {.name = "b1", .filename = "in.pdf", .page = 2, .fitoptions = "fitmethod=meet"},
       {},
       {},
       {"PDF_fill_pdfblock(h, 9, \"b1\", 9, \"fitmethod=meet\")"},
       {}},
      {"half transparent",
       {.name = "b1", .filename = "in.pdf", .page = 2, .alpha = 0.5},
       {},
       {"PDF_create_gstate(h, \"opacityfill=0.5\")"},
       {"PDF_fill_pdfblock(h, 9, \"b1\", 9, \"\")"},
       {}},
      {"failed fill",
       {.name = "b1", .filename = "in.pdf", .page = 2},
       {"PDF_fill_pdfblock", "-1"},
       {},
       {"PDF_fill_pdfblock(h, 9, \"b1\", 9, \"\")"},
       {"Could not place DIR/in.pdf (boom)"}},
      {"throwing fill",
       {.name = "b1", .filename = "in.pdf", .page = 2},
       {"PDF_fill_pdfblock", "!throw:bad block"},
       {},
       {"PDF_fill_pdfblock(h, 9, \"b1\", 9, \"\")"},
       {"bad block", "Could not place DIR/in.pdf (boom)"}},
      {"page beyond",
       {.name = "b1", .filename = "in.pdf", .page = 2},
       {in, "-1"},
       {},
       {},
       {"Could not open pdi page 2, DIR/in.pdf (boom)"}},
      {"missing file",
       {.name = "b0", .filename = "gone.pdf"},
       {},
       {},
       {},
       {"File does not exist: DIR/gone.pdf"}},
  };
  for (const Case& c : cases) {
    TemplateFixture f;
    // Set before the row's own answers, so the "page beyond" row can replace it with -1. The
    // template page is opened with other arguments and still gets 9.
    f.fake.answer(in, "9");
    // Writing i + 1 < size() instead of i < size() - 1 matters for rows without answers, where the
    // unsigned subtraction would wrap round.
    for (std::size_t i = 0; i + 1 < c.answers.size(); i += 2)
      f.fake.answer(c.answers[i], c.answers[i + 1]);
    tok::TemplatepdfFields fields = c.fields;
    fields.filename = (f.temp / fields.filename).string();
    pdflib::TokenPtr token = templatepdf(fields);
    EXPECT_EQ(f.failure(f.script({token})), "no failure") << c.what;
    EXPECT_EQ(f.fake.calls("PDF_create_gstate"), c.gstates) << c.what;
    EXPECT_EQ(f.fake.calls("PDF_fill_pdfblock"), c.fills) << c.what;
    std::vector<std::string> errors;
    for (std::string e : c.errors) {
      if (auto at = e.find("DIR"); at != std::string::npos)
        e.replace(at, 3, f.temp.path().string());
      errors.push_back(e);
    }
    EXPECT_EQ(f.errors(), errors) << c.what;
    // Saves and restores must balance in the failing rows too, or a failed fill would leave its
    // graphics state on the page.
    EXPECT_EQ(f.fake.calls("PDF_save").size(), f.fake.calls("PDF_restore").size()) << c.what;
  }
}

TEST(PlayerTemplateTest, ImportedPagesAreClosedAfterTheFill) {
  TemplateFixture f;
  // Handles 6 and 11 differ from the template's 5 and 9, so the closes checked below can only be
  // those of the imported file.
  f.fake.answer("PDF_open_pdi_document(h, \"" + (f.temp / "in.pdf").string() + "\", 0, \"\")", "6");
  f.fake.answer("PDF_open_pdi_page(h, 6, 1, \"\")", "11");
  f.play(f.script({templatepdf({.name = "b1", .filename = (f.temp / "in.pdf").string()})}));
  const auto calls = f.calls();
  const auto fill =
      std::find(calls.begin(), calls.end(), "PDF_fill_pdfblock(h, 9, \"b1\", 11, \"\")");
  ASSERT_NE(fill, calls.end());
  // The page has to be closed before the document it came from, and both directly after the fill
  // rather than at the end of the play.
  EXPECT_EQ(*(fill + 1), "PDF_close_pdi_page(h, 11)");
  EXPECT_EQ(*(fill + 2), "PDF_close_pdi_document(h, 6)");
}

TEST(PlayerTemplateTest, UnknownBlocksEndThePlay) {
  // token is a function of the directory, because the files lie in the fixture's temporary
  // directory and each row gets its own fixture.
  struct Case {
    std::function<pdflib::TokenPtr(const std::string& dir)> token;
    std::string message;
  };
  const std::vector<Case> cases = {
      {[](const std::string& dir) {
         // The file exists, so the Block's name is the only thing wrong.
         return templatepdf({.name = "nope", .filename = dir + "/in.pdf"});
       },
       "templatepdf::block 'nope' does not exist"},
      {[](const std::string& dir) -> pdflib::TokenPtr {
         return std::make_shared<tok::Templateimage>(
             tok::TemplateimageFields{.name = "nope", .filename = dir + "/logo.png"});
       },
       "templateimage::block 'nope' does not exist"},
      {[](const std::string&) -> pdflib::TokenPtr {
         // fieldA exists in T, but the message names only X: the template is looked up before the
         // Block.
         return std::make_shared<tok::Templatetext>(
             tok::TemplatetextFields{.templateName = "X", .name = "fieldA"});
       },
       "Block for X not found."},
      {[](const std::string&) -> pdflib::TokenPtr {
         // The message lists the keys of the Block map, which is why it shows fieldA and not b0.
         return std::make_shared<tok::Templatetext>(
             tok::TemplatetextFields{.templateName = "T", .name = "nope"});
       },
       "Block nope from T not found. Available blocks: (fieldA, b1)"},
  };
  for (const Case& c : cases) {
    TemplateFixture f;
    EXPECT_EQ(f.failure(f.script({c.token(f.temp.path().string())})), c.message);
  }
}

TEST(PlayerTemplateTest, TemplateimageLoadsTheLocatedImageAndFillsTheImageBlock) {
  TemplateFixture f;
  f.fake.answer("PDF_load_image", "4");
  // A fill answered with -1 is reported and does not end the play. The message suggests a wrong
  // block type instead of quoting PDF_get_errmsg.
  f.fake.answer("PDF_fill_imageblock", "-1");
  f.play(f.script({std::make_shared<tok::Templateimage>(
             tok::TemplateimageFields{.name = "b1",
                                      .filename = (f.temp / "logo.png").string(),
                                      .fitoptions = "fitmethod=auto"})}),
         &f.events);
  EXPECT_THAT(f.fake.calls("PDF_load_image"),
              ElementsAre("PDF_load_image(h, \"auto\", \"" + (f.temp / "logo.png").string() +
                          "\", 0, \"\")"));
  EXPECT_THAT(f.fake.calls("PDF_fill_imageblock"),
              ElementsAre("PDF_fill_imageblock(h, 9, \"b1\", 4, \"fitmethod=auto\")"));
  EXPECT_THAT(f.errors(), ElementsAre("Could not place " + (f.temp / "logo.png").string() +
                                      " (block type wrong?)"));
}

TEST(PlayerTemplateTest, TemplateblockFindsTheBlockByItsFieldName) {
  TemplateFixture f;
  // The file is x.pdf in lower case, while the token below asks for ./parts/x.PDF; the expected
  // calls show the lower-case name being opened.
  std::filesystem::create_directories(f.temp / "parts");
  { std::ofstream(f.temp / "parts" / "x.pdf") << "%PDF"; }
  auto script =
      f.script({std::make_shared<tok::Templateblock>(tok::TemplateblockFields{
                    .name = "fieldA", .filename = "./parts/x.PDF", .page = 3, .options = "o=1"}),
                std::make_shared<tok::Templateblock>(
                    tok::TemplateblockFields{.name = "nope", .filename = "./parts/x"})});
  // Relative file names such as ./parts/x.PDF are resolved against this path, so it must be set
  // before the play.
  script->basepath = f.temp.path().string();
  f.play(script, &f.events);
  const std::string x = (f.temp / "parts" / "x.pdf").string();
  // The prefix has no closing quote, so it matches whatever follows x.pdf. A single match also
  // shows that the token with the unknown Block opened nothing.
  EXPECT_THAT(f.fake.calls("PDF_open_pdi_document(h, \"" + x),
              ElementsAre("PDF_open_pdi_document(h, \"" + x + "\", 0, \"inmemory=false\")"));
  EXPECT_THAT(f.fake.calls("PDF_open_pdi_page(h, 5, 3"),
              ElementsAre("PDF_open_pdi_page(h, 5, 3, \"\")"));
  // The field name fieldA is translated to the Block's real name b0 before the library is called.
  EXPECT_THAT(f.fake.calls("PDF_fill_pdfblock"),
              ElementsAre("PDF_fill_pdfblock(h, 9, \"b0\", 9, \"o=1\")"));
  // Here an unknown Block is only reported, whereas templatepdf and templateimage end the play for
  // it.
  EXPECT_THAT(f.errors(), ElementsAre("Block does not exist: nope"));
}

TEST(PlayerTemplateTest, TemplatetextFillsTheBlockOrFitsATextflowIntoItsRectangle) {
  {
    TemplateFixture f;
    // With useBlock the library fills the Block itself: the text options go into an inline option
    // list in front of the text, and no textflow is created.
    f.play(f.script({std::make_shared<tok::Templatetext>(
        tok::TemplatetextFields{.name = "fieldA",
                                .flowtype = "plain",
                                .textoptions = "fontsize=9",
                                .options = "fitmethod=auto",
                                .useBlock = true,
                                .children = {std::make_shared<tok::Cdata>("Hello")}})}));
    const auto fills = f.fake.calls("PDF_fill_textblock");
    ASSERT_EQ(fills.size(), 1u);
    // Only the start and end of the text are compared, which leaves the remaining inline options
    // open.
    EXPECT_THAT(fills[0],
                testing::StartsWith("PDF_fill_textblock(h, 9, \"fieldA\", \"<begoptlistchar=0x"));
    EXPECT_THAT(fills[0], testing::EndsWith(" fontsize=9>Hello\", 0, \"fitmethod=auto\")"));
    EXPECT_THAT(f.fake.calls("PDF_create_textflow"), IsEmpty());
  }
  {
    TemplateFixture f;
    f.fake.answer("PDF_create_textflow", "3");
    // Without useBlock a textflow is fitted into the Block's rectangle. The x values stay 10 and
    // 110; the y values become 842 - 20 = 822 and 842 - 60 = 782.
    auto c = f.play(f.script({std::make_shared<tok::Templatetext>(
        tok::TemplatetextFields{.name = "fieldA",
                                .flowtype = "plain",
                                .options = "verticalalign=center",
                                .children = {std::make_shared<tok::Cdata>("Hi")}})}));
    // The page is top-down: the Block's rectangle (10 20 110 60 from the bottom) counted from
    // the top of the 842 points high page.
    EXPECT_THAT(f.fake.calls("PDF_fit_textflow"),
                ElementsAre("PDF_fit_textflow(h, 3, 10, 822, 110, 782, \"verticalalign=center\")"));
    EXPECT_THAT(f.fake.calls("PDF_fill_textblock"), IsEmpty());
    // One save level is the token's, the other the top-down page's around its template page.
    EXPECT_EQ(f.fake.calls("PDF_save").size(), 2u);
    EXPECT_EQ(f.fake.calls("PDF_restore").size(), 2u);
  }
  {
    TemplateFixture f;
    f.fake.answer("PDF_create_textflow", "3");
    // A "_boxempty" result means that the rectangle could not take any text, and it ends the play
    // with an exception instead of a reported error.
    f.fake.answer("PDF_fit_textflow", "_boxempty");
    EXPECT_EQ(f.failure(f.script({std::make_shared<tok::Templatetext>(
                  tok::TemplatetextFields{.name = "fieldA",
                                          .flowtype = "plain",
                                          .children = {std::make_shared<tok::Cdata>("Hi")}})})),
              "Textframe without dimensions (or frame too small?)");
  }
}

TEST(PlayerTemplateTest, TemplatepagePlacesTheTemplatePageAgain) {
  TemplateFixture f;
  // The token has no fields set, so it uses the page's own template. The first placement comes
  // from the page, the second from the token, and both use handle 9 without opening the page
  // again.
  f.play(f.script({std::make_shared<tok::Templatepage>(tok::TemplatepageFields{})}));
  EXPECT_THAT(f.fake.calls("PDF_fit_pdi_page"),
              ElementsAre("PDF_fit_pdi_page(h, 9, 0, 0, \"\")",
                          "PDF_fit_pdi_page(h, 9, 0, 0, \"cloneboxes=true\")"));
}

}  // namespace
