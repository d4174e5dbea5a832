/*
 * Checks PlopWrapper against a fake library: loading, version report, caching of pcos answers and
 * release of the handle. Each test sets the fake's answers, calls the wrapper and compares the
 * recorded calls, so a cached answer shows up as a call that is absent from the list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pkg_core/vx_exception.hpp>
#include <pkg_pdflib/plop/plop_wrapper.hpp>

#include "pdflib_test_support.hpp"

using namespace pdflibtest;
using pdflib::PlopWrapper;
using testing::ElementsAre;

namespace {

// The order of the members matters: env_ is initialised from the path of temp_, so temp_ has to be
// declared first. The library file is added before a test body constructs its wrapper.
class PlopWrapperTest : public testing::Test {
 protected:
  PlopWrapperTest() : env_("PKG_PDFLIB", temp_.path().string()) {
    addLibrary(temp_.path(), kPlopPath);
  }
  kvtest::TempDir temp_;
  EnvVar env_;
  FakeLibrary fake;
};

TEST_F(PlopWrapperTest, ConstructionReportsTheVersion) {
  LogCapture log;
  PlopWrapper plop;
  EXPECT_EQ(plop.version(), "5.4.2");
  EXPECT_EQ(plop.actualVersion(), "5_4_2");
  EXPECT_THAT(log.linesOf("PlopWrapper"),
              ElementsAre("INFO PlopWrapper", "INFO PLOP 5.4.2 (wrapper)"));
  EXPECT_THAT(fake.calls(), ElementsAre("PLOP_new()"));
}

TEST_F(PlopWrapperTest, AnswersAreCachedPerDocumentAndKindUntilClosed) {
  PlopWrapper plop;
  // Drops the PLOP_new call of the construction, so the list below holds only what the queries
  // cause.
  fake.reset();
  fake.answer("PLOP_pcos_get_string", "name");
  fake.answer("PLOP_pcos_get_number", "2");
  EXPECT_EQ(plop.pcos_get_string(0, "type:/Root"), "name");
  // The new answer stays unseen while the cached "name" is in use; it appears only after document
  // 0 is closed.
  fake.answer("PLOP_pcos_get_string", "changed on disk");
  EXPECT_EQ(plop.pcos_get_string(0, "type:/Root"), "name");
  // The same document and path still cause a call here, because string and number answers are
  // cached apart.
  EXPECT_EQ(plop.pcos_get_number(0, "type:/Root"), 2);
  plop.close_document(0);
  EXPECT_EQ(plop.pcos_get_string(0, "type:/Root"), "changed on disk");
  plop.close_document(5);
  EXPECT_THAT(
      fake.calls(),
      ElementsAre("PLOP_pcos_get_string(h, 0, \"type:/Root\")",
                  "PLOP_pcos_get_number(h, 0, \"type:/Root\")", "PLOP_close_document(h, 0, \"\")",
                  "PLOP_pcos_get_string(h, 0, \"type:/Root\")", "PLOP_close_document(h, 5, \"\")"));
}

TEST_F(PlopWrapperTest, FailedQueryStoresNothingAndDeleteReleasesOnce) {
  PlopWrapper plop;
  fake.reset();
  // The thrown error must not leave an entry behind: the second query reaches the library again
  // and gets 4.
  fake.answer("PLOP_pcos_get_number", "!throw:broken");
  EXPECT_THROW(plop.pcos_get_number(1, "length:pages"), std::runtime_error);
  fake.answer("PLOP_pcos_get_number", "4");
  EXPECT_EQ(plop.pcos_get_number(1, "length:pages"), 4);
  fake.answer("PLOP_open_document", "-1");
  // A failed open is handed back as -1 and does not throw.
  EXPECT_EQ(plop.open_document("missing.pdf"), -1);
  plop.delete_();
  EXPECT_THAT(fake.calls(),
              ElementsAre("PLOP_pcos_get_number(h, 1, \"length:pages\")",
                          "PLOP_pcos_get_number(h, 1, \"length:pages\")",
                          "PLOP_open_document(h, \"missing.pdf\", 0, \"\")", "PLOP_delete(h)"));
}

TEST_F(PlopWrapperTest, MissingLibraryFailsConstruction) {
  kvtest::TempDir empty;
  // Points the lookup at an empty directory for this test, in place of the fixture's.
  EnvVar env("PKG_PDFLIB", empty.path().string());
  LogCapture log;
  EXPECT_THROW(PlopWrapper plop, vx::Exception);
  EXPECT_THAT(log.linesOf("_Plop"),
              ElementsAre("INFO Loading: " + empty.path().string() + "/" + kPlopPath));
}

}  // namespace
