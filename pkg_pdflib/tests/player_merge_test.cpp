/*
 * Plays merges of pages from an existing PDF against the recording fake and checks which pages are
 * opened, fitted and filled. The fixture answers the questions about the source document, wraps a
 * merge into a full document with one layer, and filters the recorded calls down to those about
 * pages. Since answers and calls gather in the fake, every play gets a fixture of its own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <pkg_core/logger.hpp>
#include <pkg_pdflib_tokens/document.hpp>
#include <pkg_pdflib_tokens/layer.hpp>
#include <pkg_pdflib_tokens/layers.hpp>
#include <pkg_pdflib_tokens/makelayer.hpp>
#include <pkg_pdflib_tokens/mergepdf.hpp>

#include "pcos_script.hpp"
#include "player_test_support.hpp"

using namespace pdflibtest;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Merges from src.pdf (document 5, 3 pages: portrait, landscape, portrait; imported pages 9).
class MergeFixture : public PlayerFixture {
 public:
  MergeFixture() {
    std::ofstream(temp / "src.pdf") << "%PDF";
    fake.answer("PDF_get_option(h, \"scope\", \"\")", "2");
    fake.answer("PDF_open_pdi_document", "5");
    fake.answer("PDF_open_pdi_page", "9");
    fake.answer("PDF_define_layer", "4");
    // The number must equal the answer to PDF_open_pdi_document above, because the scripted values
    // are stored for that document handle.
    PcosScript pcos(fake, 5);
    pcos.length("pages", 3);
    // The last two numbers are the right and top edges, so 595 by 842 is portrait and 842 by 595
    // landscape.
    const char* boxes[][4] = {
        {"0", "0", "595", "842"}, {"0", "0", "842", "595"}, {"0", "0", "595", "842"}};
    for (int page = 0; page < 3; ++page) {
      for (int i = 0; i < 4; ++i) {
        // These paths count pages from 0 while PDF_open_pdi_page counts from 1, so the landscape
        // box at pages[1] belongs to page 2.
        pcos.set("pages[" + std::to_string(page) + "]/TrimBox[" + std::to_string(i) + "]", "number",
                 boxes[page][i]);
      }
    }
  }

  // A document with a layer "L" and the merge, whose child draws into the layer.
  std::shared_ptr<tok::Pdflib> script(tok::MergepdfFields merge) {
    // The default name has no extension, yet src.pdf is what exists, so the merge has to complete
    // it.
    if (merge.filename.empty()) merge.filename = (temp / "src").string();
    // Children set by the caller are replaced, so each merge draws exactly this one layer.
    merge.children = {std::make_shared<tok::Layer>(tok::LayerFields{.name = "L"})};
    tok::DocumentFields fields;
    fields.tempdirname = "/t";
    // The layers come before the merge in the document, since the child can only draw into a layer
    // that has been defined.
    auto layers = std::make_shared<tok::Layers>(tok::LayersFields{
        .children = {std::make_shared<tok::Makelayer>(tok::MakelayerFields{.name = "L"})}});
    auto document = std::make_shared<tok::Document>(
        pdflib::TokenList{layers, std::make_shared<tok::Mergepdf>(std::move(merge))},
        (temp / "r.pdf").string(), "", fields);
    return std::make_shared<tok::Pdflib>(pdflib::TokenList{document}, 10.0);
  }

  // The page calls of the merge in order: openings, page begins, fits, layers and page ends.
  std::vector<std::string> pageCalls() const {
    std::vector<std::string> out;
    for (const std::string& line : calls()) {
      for (const char* prefix : {"PDF_open_pdi_page", "PDF_begin_page_ext", "PDF_fit_pdi_page",
                                 "PDF_begin_layer", "PDF_end_page_ext"}) {
        // Searching backwards from position 0 matches only at the start of the line. No prefix in
        // the list begins with another, so a line is added once at most.
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
      }
    }
    return out;
  }
};

TEST(PlayerMergeTest, PageListsOpenEachPageOnceAndDrawTheChildrenOnEveryPage) {
  struct Case {
    const char* what;
    tok::MergepdfFields merge;
    std::vector<std::string> pages;
  };
  // A merged page begins at a provisional 10 by 10, and adjustpage in the fit options then gives
  // it the size of the imported page.
  const std::string begin = "PDF_begin_page_ext(h, 10, 10, \"\")";
  const std::string fit = "PDF_fit_pdi_page(h, 9, 0, 0, \"adjustpage=true cloneboxes=true\")";
  const std::string layer = "PDF_begin_layer(h, 4)";
  const std::string end = "PDF_end_page_ext(h, \"\")";
  // For "2,2" the page is opened once and its handle fitted twice. Given merge options replace the
  // default fit options, and only their cloneboxes part also goes to the opening call. Turning
  // depends on the TrimBox: for portrait, page 1 is left alone while page 2, 842 wide and 595
  // high, gets orientate=west, and for landscape the upright page 3 gets orientate=north. Turned
  // pages are opened without cloneboxes.
  const std::vector<Case> cases = {
      {"all pages",
       {.allpages = true},
       {"PDF_open_pdi_page(h, 5, 1, \"cloneboxes=true\")", begin, fit, layer, end,
        "PDF_open_pdi_page(h, 5, 2, \"cloneboxes=true\")", begin, fit, layer, end,
        "PDF_open_pdi_page(h, 5, 3, \"cloneboxes=true\")", begin, fit, layer, end}},
      {"a page twice",
       {.pages = "2,2"},
       {"PDF_open_pdi_page(h, 5, 2, \"cloneboxes=true\")", begin, fit, layer, end, begin, fit,
        layer, end}},
      {"no page given",
       {},
       {"PDF_open_pdi_page(h, 5, 0, \"cloneboxes=true\")", begin, fit, layer, end}},
      {"boxes not cloned",
       {.page = 1, .mergeoptions = "cloneboxes=false"},
       {"PDF_open_pdi_page(h, 5, 1, \"cloneboxes=false\")", begin,
        "PDF_fit_pdi_page(h, 9, 0, 0, \"cloneboxes=false\")", layer, end}},
      {"no clone option",
       {.page = 1, .mergeoptions = "adjustpage=true"},
       {"PDF_open_pdi_page(h, 5, 1, \"\")", begin,
        "PDF_fit_pdi_page(h, 9, 0, 0, \"adjustpage=true\")", layer, end}},
      {"turned to portrait",
       {.pages = "1,2", .orientation = pdflib::PageOrientation::portrait},
       {"PDF_open_pdi_page(h, 5, 1, \"cloneboxes=true\")", begin, fit, layer, end,
        "PDF_open_pdi_page(h, 5, 2, \"\")", begin,
        "PDF_fit_pdi_page(h, 9, 0, 0, \"adjustpage orientate=west\")", layer, end}},
      {"turned to landscape",
       {.page = 3, .orientation = pdflib::PageOrientation::landscape},
       {"PDF_open_pdi_page(h, 5, 3, \"\")", begin,
        "PDF_fit_pdi_page(h, 9, 0, 0, \"adjustpage orientate=north\")", layer, end}},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps its calls apart from those of the cases before it.
    MergeFixture f;
    std::vector<std::string> events;
    f.play(f.script(c.merge), &events);
    EXPECT_EQ(f.pageCalls(), c.pages) << c.what;
    // The number of output pages is taken from the expected page ends, which gives 2 for "2,2"
    // although only one source page is opened.
    const auto pages = static_cast<std::size_t>(std::count(c.pages.begin(), c.pages.end(), end));
    EXPECT_EQ(static_cast<std::size_t>(std::count(events.begin(), events.end(), "endPage")), pages)
        << c.what;
    // The layer child played on the merged pages only.
    EXPECT_EQ(f.fake.calls("PDF_end_layer").size(), pages) << c.what;
  }
}

// Without pages to draw on, the children are not played (outside a page they would end the play).
TEST(PlayerMergeTest, AMissingFileIsReportedAndItsChildrenAreNotPlayed) {
  MergeFixture f;
  std::vector<std::string> events;
  // The message names gone.pdf, so the extension is exchanged before the file is looked for. The
  // play continues after the error and still closes the document.
  f.play(f.script({.filename = (f.temp / "gone.ai").string()}), &events);
  EXPECT_THAT(events, ElementsAre("startDocument",
                                  "error File does not exist: " + (f.temp / "gone.pdf").string(),
                                  "endDocument"));
  EXPECT_THAT(f.fake.calls("PDF_begin_page_ext"), IsEmpty());
  EXPECT_THAT(f.fake.calls("PDF_begin_layer"), IsEmpty());
}

TEST(PlayerMergeTest, TextAnnotationsAreCopiedWithWhatTheyHave) {
  MergeFixture f;
  // This adds to the answers the fixture has already stored for document 5. Annotation 0 is
  // complete, 1 is a link and must be left out, and 2 is a text annotation with almost nothing
  // set.
  PcosScript pcos(f.fake, 5);
  pcos.length("pages[0]/annots", 3);
  const std::string a = "pages[0]/annots[";
  pcos.set(a + "0]/Subtype", "name", "Text").set(a + "0]/Rect", "array").length(a + "0]/Rect", 4);
  const char* rect[] = {"10", "20.5", "30", "40"};
  for (int i = 0; i < 4; ++i) pcos.set(a + "0]/Rect[" + std::to_string(i) + "]", "number", rect[i]);
  pcos.set(a + "0]/Contents", "string", "Check")
      .set(a + "0]/NM", "string", "n1")
      .set(a + "0]/T", "string", "Ann");
  pcos.set(a + "0]/C", "array").length(a + "0]/C", 3);
  const char* color[] = {"1", "0.5", "0"};
  for (int i = 0; i < 3; ++i) pcos.set(a + "0]/C[" + std::to_string(i) + "]", "number", color[i]);
  pcos.set(a + "1]/Subtype", "name", "Link");
  // The lower-case subtype still counts as text and is passed on as written. Four colour
  // components are not the three of an rgb colour, so the colour is treated as missing and becomes
  // black, and without a Rect the position is all zeros.
  pcos.set(a + "2]/Subtype", "name", "text").set(a + "2]/C", "array").length(a + "2]/C", 4);

  std::vector<std::string> severe;
  // The lambda writes to severe by reference, so that list is declared first and outlives the
  // subscription.
  auto subscription = vx::Logger::subscribe([&](const vx::LogRecord& r) {
    if (r.loggerName == "Mergepdf" && r.level == vx::LogLevel::SEVERE) severe.push_back(r.message);
  });
  f.play(f.script({.page = 1, .withAnnotations = true}));
  EXPECT_THAT(
      f.fake.calls("PDF_create_annotation"),
      ElementsAre(
          "PDF_create_annotation(h, 10, 20.5, 30, 40, \"Text\", \"contents={Check} name={n1} "
          "title={Ann} annotcolor={rgb 1.0 0.5 0.0}\")",
          "PDF_create_annotation(h, 0, 0, 0, 0, \"text\", \"contents={} name={} title={} "
          "annotcolor={rgb 0.0 0.0 0.0}\")"));
  // The number in the messages is the index in the annotation array, counted from 0. The absent
  // Rect is not among the complaints.
  EXPECT_THAT(severe,
              ElementsAre("No contents found for annotation 2", "No name found for annotation 2",
                          "No title found for annotation 2", "No color found for annotation 2"));
}

}  // namespace
