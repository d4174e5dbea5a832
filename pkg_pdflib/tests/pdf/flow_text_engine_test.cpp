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
  dict.fontHandles.set("Arial", 1);
  dict.fontEncodings.set("Arial", "unicode");
  std::string markup;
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
  for (std::string result = "_boxfull"; result == "_boxfull" && pages < 10; ++pages) {
    wrapper.begin_page_ext(300, 400, "");
    wrapper.save();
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
  EXPECT_THAT(text, HasSubstr("Filiale 120 Karton 1 < 2"));
  EXPECT_THAT(text, testing::Not(HasSubstr("fontname")));
}

}  // namespace
