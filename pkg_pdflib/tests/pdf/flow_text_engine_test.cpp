// Converted markup and its stylesheet macros, flowed by our real PDF engine over several pages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <pkg_pdflib/pdflib/pdflib_wrapper.hpp>

#include "engine_play_support.hpp"
#include "pkg_pdflib/generator/text/flow_text.hpp"

using namespace pdflibtest;
using testing::HasSubstr;

namespace {

// Converts 120 short paragraphs into one textflow and places it page by page until the engine
// reports something other than a full box.
TEST(FlowTextEngineTest, MarkupFlowsOverSeveralPages) {
  const char* bundle = std::getenv("KV_BUNDLE_DIR");
  ASSERT_NE(bundle, nullptr) << "run through ctest";
  EnvVar env("PKG_PDFLIB", std::string(bundle) + "/data/assets/packages/pkg_pdflib");
  kvtest::TempDir temp;
  const std::string pdf = (temp / "flow.pdf").string();

  pdflib::PdflibWrapper wrapper({.usePlopIfNeeded = false});
  ASSERT_EQ(wrapper.begin_document(pdf, ""), 1);
  ASSERT_GE(wrapper.load_font("Arial", "unicode", "embedding=true"), 0) << wrapper.get_errmsg();

  pdflib::generator::DictData dict;
  dict.stylesheet = "p {fontname=Arial fontsize=12 leading=14 encoding=unicode}";
  // The font is entered by hand with a handle and an encoding, since no token tree is played here
  // that would register it.
  dict.fontHandles.set("Arial", 1);
  dict.fontEncodings.set("Arial", "unicode");
  std::string markup;
  // At a leading of 14 a box 360 high holds about 25 lines, so 120 paragraphs need nearly five
  // pages, well over the two the test asks to exceed.
  for (int store = 1; store <= 120; ++store) {
    markup += "<p>Filiale " + std::to_string(store) + " <u>Karton</u> " +
              "<font style=\"big\">1 &lt; 2</font></p>";
  }
  dict.stylesheet += " big {fontsize=14 leading=16}";
  pdflib::generator::XhtmlHandler handler(dict, [](const std::string&) { return "{rgb 1 0 0}"; });
  pdflib::generator::FlowText flow =
      pdflib::generator::FlowText::prepare({markup}, "xhtml", false, handler);
  flow.complete({}, "", dict.stylesheet);
  ASSERT_EQ(flow.startCharacter, ";");

  const auto textflow = wrapper.create_textflow(flow.text, flow.createOptions);
  ASSERT_GE(textflow, 0) << wrapper.get_errmsg();
  int pages = 0;
  // Starting from the full-box result makes the first page unconditional. The cap of 10 pages ends
  // the loop should the flow never report its end.
  for (std::string result = "_boxfull"; result == "_boxfull" && pages < 10; ++pages) {
    wrapper.begin_page_ext(300, 400, "");
    wrapper.save();
    // The box starts at 0, 0 of the moved system, so on the page it covers x 20 to 280 and y 20 to
    // 380. The restore undoes the move before the page ends.
    wrapper.translate(20, 20);
    result = wrapper.fit_textflow(textflow, 0, 0, 260, 360, "");
    wrapper.restore();
    wrapper.end_page_ext("");
  }
  wrapper.end_document();
  wrapper.delete_();

  EXPECT_GT(pages, 2);
  EXPECT_THAT(run("qpdf --check '" + pdf + "'"), HasSubstr("No syntax or stream encoding errors"));
  const std::string text = run("pdftotext '" + pdf + "' -");
  EXPECT_THAT(text, HasSubstr("Filiale 1 Karton 1 < 2"));
  // The last paragraph proves that no text was lost at the page breaks.
  EXPECT_THAT(text, HasSubstr("Filiale 120 Karton 1 < 2"));
  // Style options must be consumed as options; a macro that leaked into the text would print its
  // fontname.
  EXPECT_THAT(text, testing::Not(HasSubstr("fontname")));
}

// Each markup flowed once as its converted text and once as runs, on two pages in the same
// place: the words land where they did, in the same fonts, lines and order.
TEST(FlowTextEngineTest, RunsFlowAsTheConvertedText) {
  const char* bundle = std::getenv("KV_BUNDLE_DIR");
  ASSERT_NE(bundle, nullptr) << "run through ctest";
  EnvVar env("PKG_PDFLIB", std::string(bundle) + "/data/assets/packages/pkg_pdflib");
  kvtest::TempDir temp;
  const std::string pdf = (temp / "runs.pdf").string();
  struct Case {
    const char* name;
    const char* markup;
  };
  const Case cases[] = {
      {"styles, macros and a reference read with charref",
       "<p>Filiale 1 &amp;amp; <u>Karton</u></p>"
       "<p style=\"big\">&lt;groot&gt; <b>vet</b> <i>schuin</i></p><p></p><p>na</p>\n\n"},
      {"a forced line break in a long paragraph",
       "<p>een twee drie vier vijf zes zeven acht negen tien elf twaalf<?pdflib "
       "nextline?>dertien veertien vijftien zestien zeventien achttien negentien twintig</p>"},
      {"a leader and a list given in the markup",
       "<p>Links<?pdflib leader={text={.}}?><?pdflib fontsize=14?>rechts</p>"},
      {"a style of its own font size, underlined text outside any paragraph",
       "a <font style=\"gap\">x <u>y</u></font> z"},
  };
  pdflib::generator::DictData dict;
  dict.stylesheet =
      "p {fontname=Arial fontsize=12 leading=14 encoding=unicode charref=true} "
      "big {fontname=Arial fontsize=16 leading=18} gap {fontsize=9}";
  dict.fontHandles.set("Arial", 1);
  dict.fontEncodings.set("Arial", "unicode");
  const auto colors = [](const std::string&) { return "{rgb 1 0 0}"; };

  pdflib::PdflibWrapper wrapper({.usePlopIfNeeded = false});
  // Without the runs interface there is nothing to compare, so the test stops here.
  ASSERT_TRUE(wrapper.offers_textflow_runs());
  ASSERT_EQ(wrapper.begin_document(pdf, ""), 1);
  wrapper.set_option("fontoutline={{ArialBold}={Arial Bold.ttf}}");
  // The italic name is served by the upright file. That does no harm, because the two flows are
  // compared with each other and not with a real italic.
  wrapper.set_option("fontoutline={{ArialItalic}={Arial.ttf}}");
  // Each call adds exactly one page, which is what the page arithmetic at the end relies on.
  const auto fitOnPage = [&](std::int64_t textflow) {
    wrapper.begin_page_ext(300, 400, "");
    const std::string result = wrapper.fit_textflow(textflow, 20, 20, 280, 380, "");
    wrapper.end_page_ext("");
    return result;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each of the two conversions gets its own handler, so nothing collected by the first can
    // reach the second.
    pdflib::generator::XhtmlHandler markupHandler(dict, colors);
    pdflib::generator::FlowText flow =
        pdflib::generator::FlowText::prepare({c.markup}, "xhtml", true, markupHandler);
    flow.complete({}, "fontname=Arial encoding=unicode fontsize=11", dict.stylesheet);
    pdflib::generator::XhtmlHandler runsHandler(dict, colors);
    auto runs = pdflib::generator::FlowText::prepareRuns({c.markup}, "xhtml", {}, dict.stylesheet,
                                                         runsHandler);
    ASSERT_TRUE(runs.has_value());
    // The converted text is placed first and the runs second, so case 0 fills pages 1 and 2, case
    // 1 pages 3 and 4. Both use the same base options, with font size 11.
    const std::string markupResult =
        fitOnPage(wrapper.create_textflow(flow.text, flow.createOptions));
    EXPECT_EQ(fitOnPage(wrapper.create_textflow_runs(
                  runs->runs, runs->macros, "fontname=Arial encoding=unicode fontsize=11")),
              markupResult);
  }
  wrapper.end_document();
  wrapper.delete_();

  EXPECT_THAT(run("qpdf --check '" + pdf + "'"), HasSubstr("No syntax or stream encoding errors"));
  // Steps over the odd pages: page 1 gives 1 / 2 = case 0, page 3 gives case 1 and page 7 gives
  // case 3.
  for (int page = 1; page <= 2 * static_cast<int>(std::size(cases)); page += 2) {
    SCOPED_TRACE(cases[page / 2].name);
    // Words with their boxes of a single page. The text before the page element is cut off, so
    // that only the page itself is compared; without such an element substr throws.
    const auto words = [&](int n) {
      const std::string bbox = run("pdftotext -bbox -f " + std::to_string(n) + " -l " +
                                   std::to_string(n) + " '" + pdf + "' -");
      return bbox.substr(bbox.find("<page"));
    };
    const std::string markupWords = words(page);
    // Guards against two empty pages passing as equal.
    EXPECT_THAT(markupWords, HasSubstr("<word"));
    EXPECT_EQ(words(page + 1), markupWords);
  }
}

}  // namespace
