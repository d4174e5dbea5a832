/*
 * Tests the layers that read an existing PDF through PDFlib: a scope that provides a valid
 * context, a document opened within it, its pages, and the media info that combines them. A fake
 * library answers and records the calls, so both results and call order are checked. make()
 * supplies the wrapper and resets the fake, so a test calls it before scripting answers. A handle
 * of -1 means nothing is open, and -2 marks a scope that found an outer one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <pkg_core/vx_exception.hpp>
#include <pkg_pdflib/pdflib/pdflib_wrapper.hpp>
#include <pkg_pdflib/pdi/pdi_document.hpp>
#include <pkg_pdflib/pdi/pdi_page.hpp>
#include <pkg_pdflib/pdi/pdi_scope.hpp>
#include <pkg_pdflib/vo/pdf_media_info.hpp>

#include "pcos_script.hpp"
#include "pdflib.hpp"
#include "pdflib_test_support.hpp"

using namespace pdflibtest;
using namespace pdflib;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class PdiTest : public testing::Test {
 protected:
  // The two PDF files hold only a header. They have to exist for the file check, while the fake
  // supplies the page data.
  PdiTest() : env_("PKG_PDFLIB", temp_.path().string()) {
    for (const char* key : {"10_0_0", "8_0_2"}) addLibrary(temp_.path(), pdflibPath(key));
    std::ofstream(temp_ / "t.pdf") << "%PDF";
    std::ofstream(temp_ / "u.pdf") << "%PDF";
  }
  // Undoes the version key set by make(), which is static state and would otherwise reach later
  // tests.
  ~PdiTest() override { Pdflib::setVersionKeyForTesting(std::nullopt); }

  // The version key is set before construction because it selects the library. The reset then
  // drops the calls made while constructing. The major version is the part before the first
  // underscore: 10 for 10_0_0, 8 for 8_0_2.
  std::unique_ptr<PdflibWrapper> make(const std::string& key = "10_0_0") {
    Pdflib::setVersionKeyForTesting(key);
    auto wrapper = std::make_unique<PdflibWrapper>(PdflibWrapperOptions{false});
    fake.reset();
    fake.answer("PDF_get_majorversion", key.substr(0, key.find('_')));
    return wrapper;
  }
  std::string file(const char* name) const { return (temp_ / name).string(); }

  kvtest::TempDir temp_;
  EnvVar env_;
  FakeLibrary fake;
};

// The fake reports scope 0, the object scope, so a scratch document with a 1 by 1 page is begun.
// Closing ends the page before the document, the nesting PDFlib requires, and sets the handle back
// to -1.
TEST_F(PdiTest, ScopeInObjectScopeBeginsAndEndsAScratchDocument) {
  auto w = make();
  PdiScope scope(*w);
  EXPECT_TRUE(scope.doOpen());
  EXPECT_EQ(scope.handle, 0);
  scope.doClose();
  EXPECT_EQ(scope.handle, -1);
  EXPECT_THAT(fake.calls(), ElementsAre("PDF_get_option(h, \"scope\", \"\")",
                                        "PDF_begin_document(h, \"\", 0, \"\")",
                                        "PDF_begin_page_ext(h, 1, 1, \"\")",
                                        "PDF_end_page_ext(h, \"\")", "PDF_end_document(h, \"\")"));
}

// With scope 2 reported, handle -2 records that this scope owns nothing. doClose then makes no
// library call, so the surrounding document stays open.
TEST_F(PdiTest, ScopeInsideAnotherScopeOpensNothing) {
  auto w = make();
  fake.answer("PDF_get_option", "2");
  PdiScope scope(*w);
  EXPECT_TRUE(scope.doOpen());
  EXPECT_EQ(scope.handle, -2);
  scope.doClose();
  EXPECT_EQ(scope.handle, -1);
  EXPECT_THAT(fake.calls(), ElementsAre("PDF_get_option(h, \"scope\", \"\")"));
}

// A second doOpen ends the first page and document, then asks for the scope again. The calls are
// compared while the second scratch document is still open, so the list finishes with a begin.
TEST_F(PdiTest, ScopeReopeningEndsTheFirstScratchDocument) {
  auto w = make();
  fake.answer("PDF_begin_document", "3");
  PdiScope scope(*w);
  scope.doOpen();
  scope.doOpen();
  EXPECT_THAT(
      fake.calls("PDF_"),
      ElementsAre("PDF_get_option(h, \"scope\", \"\")", "PDF_begin_document(h, \"\", 0, \"\")",
                  "PDF_begin_page_ext(h, 1, 1, \"\")", "PDF_end_page_ext(h, \"\")",
                  "PDF_end_document(h, \"\")", "PDF_get_option(h, \"scope\", \"\")",
                  "PDF_begin_document(h, \"\", 0, \"\")", "PDF_begin_page_ext(h, 1, 1, \"\")"));
}

// A document handle of -1 stops doOpen before the page, and doClose then has nothing to end.
TEST_F(PdiTest, ScopeBeginsNoPageWithoutADocument) {
  auto w = make();
  fake.answer("PDF_begin_document", "-1");
  PdiScope scope(*w);
  EXPECT_FALSE(scope.doOpen());
  scope.doClose();
  EXPECT_THAT(fake.calls(), ElementsAre("PDF_get_option(h, \"scope\", \"\")",
                                        "PDF_begin_document(h, \"\", 0, \"\")"));
}

// With major version 8 the scope is read through PDF_get_parameter and comes back as a word. The
// word object maps to 0 and page to 1; the other two tried have no value.
TEST_F(PdiTest, OlderLibraryNamesItsScope) {
  struct Case {
    const char* text;
    std::optional<double> scope;
  };
  const Case cases[] = {{"object", 0}, {"page", 1}, {"document", std::nullopt}, {"", std::nullopt}};
  auto w = make("8_0_2");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    fake.answer("PDF_get_parameter(h, \"scope\", 0)", c.text);
    EXPECT_EQ(PdiScope::getScope(*w), c.scope);
  }
  fake.answer("PDF_get_parameter(h, \"scope\", 0)", "document");
  PdiScope scope(*w);
  EXPECT_TRUE(scope.doOpen());
  EXPECT_EQ(scope.handle, 0) << "no scope value: a scratch document is begun";
}

// The order of the checks matters: a missing file fails without a single library call, and an
// existing one gets as far as the scope check. Neither failure reaches the open call, so the
// handle stays -1.
TEST_F(PdiTest, DocumentChecksFileAndScopeBeforeOpening) {
  auto w = make();
  PdiDocument document(*w);
  try {
    document.doOpen(file("missing.pdf"));
    FAIL();
  } catch (const vx::Exception& e) {
    EXPECT_EQ(std::string(e.what()), "File not found: " + file("missing.pdf"));
  }
  EXPECT_THAT(fake.calls(), IsEmpty());
  try {
    document.doOpen(file("t.pdf"));
    FAIL();
  } catch (const vx::Exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "Invalid scope ''. Please use new Scope().doOpen() to create a valid context.");
  }
  EXPECT_THAT(fake.calls("PDF_open_pdi_document"), IsEmpty());
  EXPECT_EQ(document.handle, -1);
}

// Opening a second file gives up document 4, and the failed open leaves the handle at -1. The
// final doClose therefore makes no call, which is why handle 4 is closed exactly once.
TEST_F(PdiTest, DocumentOpensClosesAndCountsPages) {
  auto w = make();
  fake.answer("PDF_get_option", "1");
  fake.answer("PDF_open_pdi_document(h, \"" + file("t.pdf") + "\", 0, \"\")", "4");
  fake.answer("PDF_open_pdi_document(h, \"" + file("u.pdf") + "\", 0, \"\")", "-1");
  fake.answer("PDF_pcos_get_number(h, 4, \"length:pages\")", "3");
  PdiDocument document(*w);
  EXPECT_TRUE(document.doOpen(file("t.pdf")));
  EXPECT_EQ(document.getPageCount(), 3);
  EXPECT_FALSE(document.doOpen(file("u.pdf")));
  EXPECT_EQ(document.handle, -1);
  document.doClose();
  EXPECT_THAT(fake.calls("PDF_open_pdi_document"), testing::SizeIs(2));
  EXPECT_THAT(fake.calls("PDF_close_pdi_document"), ElementsAre("PDF_close_pdi_document(h, 4)"));
}

TEST_F(PdiTest, PageNumbersAreCheckedByTypeAndCached) {
  auto w = make();
  // The document adopts handle 2 without opening a file. The script has to use the same handle, or
  // its answers would not match the queries.
  PdiDocument document(*w, 2);
  PcosScript pcos(fake, 2);
  pcos.set("pages[1]/height", "number", "842")
      .set("pages[1]/Rotate", "string", "90")
      .set("pages[1]/UserUnit", "number", "1.7976931348623157e308");
  PdiPage page(document, 1);
  EXPECT_EQ(page.getHeight(), 842);
  EXPECT_EQ(page.getHeight(), 842);
  EXPECT_THAT(fake.calls(), ElementsAre("PDF_pcos_get_string(h, 2, \"type:pages[1]/height\")",
                                        "PDF_pcos_get_number(h, 2, \"pages[1]/height\")"));
  PdiPage other(document, 1);
  fake.reset();
  // Scripted again so the height would be right even if it were read anew; only the empty call
  // list tells the two apart.
  pcos.set("pages[1]/height", "number", "842");
  EXPECT_EQ(other.getHeight(), 842);
  EXPECT_THAT(fake.calls(), IsEmpty()) << "the wrapper's cache still answers";
}

// Orientation compares width with height: 595 by 842 is portrait, 842 by 595 landscape, and the
// box from 10 to 510 is 500 by 500, hence unknown. Index 4 is out of range because the document
// has four pages, 0 to 3.
TEST_F(PdiTest, MediaInfoReadsTrimBoxesAndOrientation) {
  auto w = make();
  fake.answer("PDF_open_pdi_document", "5");
  // The fake keeps answering the scope 0; its text is what makes the scope valid.
  fake.answer("PDF_get_string(h, 0, \"\")", "page");
  PcosScript pcos(fake, 5);
  pcos.length("pages", 4);
  const char* boxes[][4] = {
      {"0", "0", "595", "842"}, {"0", "0", "842", "595"}, {"10", "10", "510", "510"}};
  // Stops after page 2 although four pages are reported, which leaves page 3 without a trim box.
  for (int page = 0; page < 3; ++page) {
    for (int i = 0; i < 4; ++i) {
      pcos.set("pages[" + std::to_string(page) + "]/TrimBox[" + std::to_string(i) + "]", "number",
               boxes[page][i]);
    }
  }
  PdfMediaInfo info = PdfMediaInfo::fromFile(*w, file("t.pdf"));
  ASSERT_EQ(info.trimBoxes.size(), 4u);
  EXPECT_EQ(info.trimBoxes[0], TrimBox(0, 0, 595, 842));
  EXPECT_EQ(info.pageOrientation(0), PageOrientation::portrait);
  EXPECT_EQ(info.pageOrientation(1), PageOrientation::landscape);
  EXPECT_EQ(info.pageOrientation(2), PageOrientation::unknown);
  EXPECT_EQ(info.trimBoxes[3], TrimBox(0, 0, 0, 0)) << "a page without trim box";
  EXPECT_EQ(info.pageOrientation(3), PageOrientation::unknown);
  EXPECT_THROW(info.pageOrientation(4), vx::RangeError);
  auto calls = fake.calls();
  // The imported document has to be closed before the scratch page and document around it are
  // ended.
  EXPECT_EQ(calls[calls.size() - 3], "PDF_close_pdi_document(h, 5)");
  EXPECT_EQ(calls[calls.size() - 2], "PDF_end_page_ext(h, \"\")");
  EXPECT_EQ(calls.back(), "PDF_end_document(h, \"\")");
}

// A missing file is no error here, unlike in PdiDocument::doOpen: the result is empty and the
// library is not called. Asking even for page 0 is then out of range.
TEST_F(PdiTest, MediaInfoOfAMissingFileHasNoPages) {
  auto w = make();
  PdfMediaInfo info = PdfMediaInfo::fromFile(*w, file("missing.pdf"));
  EXPECT_TRUE(info.trimBoxes.empty());
  EXPECT_THROW(info.pageOrientation(0), vx::RangeError);
  EXPECT_THAT(fake.calls(), IsEmpty());
}

// The file exists, so the failure comes from the scope: no scratch document can be begun, and the
// import is not attempted.
TEST_F(PdiTest, MediaInfoFailsWhenNoScopeOpens) {
  auto w = make();
  fake.answer("PDF_begin_document", "-1");
  EXPECT_THROW(PdfMediaInfo::fromFile(*w, file("t.pdf")), vx::StateError);
  EXPECT_THAT(fake.calls("PDF_open_pdi_document"), IsEmpty());
}

TEST_F(PdiTest, MediaInfoFailingPartWayEndsItsScratchPage) {
  auto w = make();
  fake.answer("PDF_open_pdi_document", "5");
  fake.answer("PDF_get_string(h, 0, \"\")", "page");
  PcosScript pcos(fake, 5);
  pcos.length("pages", 1);
  // A dict in place of a number makes reading the trim box throw while the document is already
  // open.
  pcos.set("pages[0]/TrimBox[0]", "dict");
  EXPECT_THROW(PdfMediaInfo::fromFile(*w, file("t.pdf")), vx::Exception);
  auto calls = fake.calls();
  // Guards the index arithmetic below: size() is unsigned, so size() - 3 would wrap round with
  // fewer than three calls.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[calls.size() - 3], "PDF_close_pdi_document(h, 5)");
  EXPECT_EQ(calls[calls.size() - 2], "PDF_end_page_ext(h, \"\")");
  EXPECT_EQ(calls.back(), "PDF_end_document(h, \"\")");
}

}  // namespace
