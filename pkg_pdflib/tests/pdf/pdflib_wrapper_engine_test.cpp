// The wrapper over our real PDF engine, opened from the bundle's binaries folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <pkg_pdflib/pdflib/pdflib_wrapper.hpp>

#include "engine_play_support.hpp"

using namespace pdflibtest;
using testing::HasSubstr;

namespace {

// One page written by direct wrapper calls, without tokens or a controller, then judged by outside
// tools. The umlaut and sharp s check that UTF-8 text survives embedding and extraction.
TEST(PdflibWrapperEngineTest, WritesAPageOfTextThatReadersExtract) {
  const char* bundle = std::getenv("KV_BUNDLE_DIR");
  ASSERT_NE(bundle, nullptr) << "run through ctest";
  EnvVar env("PKG_PDFLIB", std::string(bundle) + "/data/assets/packages/pkg_pdflib");
  kvtest::TempDir temp;
  const std::string pdf = (temp / "slip.pdf").string();

  pdflib::PdflibWrapper wrapper({.usePlopIfNeeded = false});
  EXPECT_EQ(wrapper.get_version(), "10.0.0");
  EXPECT_TRUE(wrapper.isFontAvailable("Arial.ttf"));
  // The first document of a new wrapper is expected to get handle 1.
  ASSERT_EQ(wrapper.begin_document(pdf, ""), 1);
  wrapper.set_info("Title", "Packliste Größe");
  wrapper.begin_page_ext(595, 842, "");
  const auto font = wrapper.load_font("Arial", "unicode", "embedding=true");
  // A negative handle means the font did not load; setfont needs a valid one.
  ASSERT_GE(font, 0) << wrapper.get_errmsg();
  wrapper.setfont(font, 12);
  wrapper.show_xy("Filiale 042 Größe", 50, 800);
  wrapper.setlinecap(1);
  wrapper.end_page_ext("");
  wrapper.end_document();
  wrapper.delete_();

  // The file is read after end_document, since the engine completes it there.
  EXPECT_THAT(run("qpdf --check '" + pdf + "'"), HasSubstr("No syntax or stream encoding errors"));
  EXPECT_THAT(run("pdftotext '" + pdf + "' -"), HasSubstr("Filiale 042 Größe"));
  EXPECT_THAT(run("pdfinfo '" + pdf + "'"), HasSubstr("595 x 842 pts"));
}

}  // namespace
