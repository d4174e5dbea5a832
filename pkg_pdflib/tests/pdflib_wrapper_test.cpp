/*
 * Checks the wrapper that hides the differences between PDFlib 8, 9 and 10 behind one set of
 * methods, by comparing the exact calls that reach a recording fake library. A test usually builds
 * a wrapper for a version key, scripts the fake's answers, calls the wrapper and compares calls,
 * results and log lines. Older versions may get a second library object, the PLOP twin, which
 * answers pCOS queries. Version key and scripted major version have to agree, since the wrapper
 * consults both. The tests also cover release of the library objects, caching of query answers and
 * failures.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <pkg_core/vx_exception.hpp>
#include <pkg_core/vx_paths.hpp>
#include <pkg_pdflib/pdflib/pdflib_wrapper.hpp>

#include "pdflib.hpp"
#include "pdflib_test_support.hpp"

using namespace pdflibtest;
using pdflib::Pdflib;
using pdflib::PdflibWrapper;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

// Wrappers over the recording library, opened from a binaries folder named by PKG_PDFLIB.
class PdflibWrapperTest : public testing::Test {
 protected:
  // env_ takes its value from temp_, so temp_ must stay declared before it. The libraries are
  // linked here, before a test builds its first wrapper.
  PdflibWrapperTest() : env_("PKG_PDFLIB", temp_.path().string()) {
    for (const char* key : {"10_0_0", "9_0_2", "8_0_2"}) addLibrary(temp_.path(), pdflibPath(key));
    addLibrary(temp_.path(), kPlopPath);
  }
  // The version key outlives the wrapper it was set for, so it is cleared to keep the next test
  // from starting with another version.
  ~PdflibWrapperTest() override { Pdflib::setVersionKeyForTesting(std::nullopt); }

  // Builds a wrapper for one version and forgets the calls of its construction, so a test compares
  // only what it does itself. Calls recorded from an earlier wrapper are forgotten as well.
  std::unique_ptr<PdflibWrapper> make(const std::string& key, bool usePlop = true) {
    Pdflib::setVersionKeyForTesting(key);
    // The major version is the text before the first underscore: "10_0_0" gives "10", "8_0_2"
    // gives "8".
    fake.answer("PDF_get_majorversion", key.substr(0, key.find('_')));
    auto wrapper = std::make_unique<PdflibWrapper>(pdflib::PdflibWrapperOptions{usePlop});
    fake.reset();
    // Given again after the reset, because several methods ask for the major version each time
    // they are called.
    fake.answer("PDF_get_majorversion", key.substr(0, key.find('_')));
    return wrapper;
  }

  // The search path calls a construction is expected to make, in order. The current folder is read
  // here, so this has to be called while the same folder is current as when the wrapper was built.
  std::vector<std::string> searchPathOptions() const {
    const std::string cwd = fs::current_path().string();
    std::vector<std::string> lines;
    for (const std::string& folder : {VXPaths::fonts().string(), std::string("/usr/share/fonts"),
                                      cwd, std::string("../pkg_pdflib/bin/fonts"),
                                      temp_.path().string() + "/bin/fonts", cwd + "/bin/fonts"}) {
      // The outer braces enclose a list and the inner ones a single value, so a folder name with
      // spaces stays one entry.
      lines.push_back("PDF_set_option(h, \"searchpath={{" + folder + "}}\")");
    }
    return lines;
  }

  // Members are destroyed in reverse order: the variable is restored before the folder it names is
  // removed.
  kvtest::TempDir temp_;
  EnvVar env_;
  FakeLibrary fake;
  // Part of the fixture, so it also records construction, and make() does not clear it as it does
  // the fake's calls.
  LogCapture log;
};

// No version key is set, so this also shows that 10.0.0 is the default. The comparison covers the
// complete list of calls, so an extra one, such as a version query, would fail.
TEST_F(PdflibWrapperTest, ConstructionOnVersion10SetsOptionsAndMakesNoTwin) {
  PdflibWrapper wrapper;
  std::vector<std::string> expected = {
      "PDF_new()", "PDF_set_option(h, \"filenamehandling=unicode\")",
      "PDF_set_option(h, \"stringformat=utf8\")", "PDF_set_option(h, \"errorpolicy=exception\")"};
  for (auto& line : searchPathOptions()) expected.push_back(line);
  EXPECT_THAT(fake.calls(), ElementsAreArray(expected));
  auto lines = log.linesOf("PdflibWrapper");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "INFO PdflibWrapper");
  EXPECT_EQ(lines.back(), "INFO PDFlib 10.0.0 (wrapper)");
  EXPECT_THAT(lines, testing::Contains("INFO set_option(filenamehandling=unicode)"));
  EXPECT_THAT(log.linesOf("PlopWrapper"), IsEmpty());
  EXPECT_EQ(wrapper.get_version(), "10.0.0");
}

// On version 8 the file name option is still set as an option, but the string format and the error
// policy become parameters, with stringformat renamed to textformat.
TEST_F(PdflibWrapperTest, ConstructionOnVersion8UsesParametersAndMakesTheTwin) {
  Pdflib::setVersionKeyForTesting("8_0_2");
  fake.answer("PDF_get_majorversion", "8");
  PdflibWrapper wrapper;
  auto calls = fake.calls();
  // Guards begin() + 4 below, which must not pass the end of a shorter list.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 4),
              ElementsAre("PDF_new()", "PDF_set_option(h, \"filenamehandling=unicode\")",
                          "PDF_set_parameter(h, \"textformat\", \"utf8\")",
                          "PDF_set_parameter(h, \"errorpolicy\", \"exception\")"));
  // The search path is set through options on version 8 too, with the same folders in the same
  // order as on version 10.
  EXPECT_THAT(fake.calls("PDF_set_option(h, \"searchpath="), ElementsAreArray(searchPathOptions()));
  EXPECT_THAT(fake.calls("PLOP_new"), ElementsAre("PLOP_new()"));
  EXPECT_THAT(log.linesOf("PlopWrapper"), testing::Contains("INFO PLOP 5.4.2 (wrapper)"));
  EXPECT_EQ(log.linesOf("PdflibWrapper").back(), "INFO PDFlib 8.0.2 (wrapper)");
  EXPECT_THAT(log.linesOf("_Plop"),
              ElementsAre("INFO Loading: " + temp_.path().string() + "/" + kPlopPath));
}

TEST_F(PdflibWrapperTest, SearchPathFoldersAreEscapedInTheOptionText) {
  // A current folder whose name holds braces and a backslash stays one value of one option.
  const fs::path before = fs::current_path();
  // The folder's real name is a}b{c\d; the doubled backslash is C++ notation.
  const fs::path odd = temp_.path() / "a}b{c\\d";
  fs::create_directories(odd);
  // The current folder is changed by hand, so it is put back both after the checks and when an
  // exception leaves them.
  fs::current_path(odd);
  try {
    PdflibWrapper wrapper;
    // The prefix ending in "/a" picks the two entries built from the current folder and leaves out
    // the one for temp_/bin/fonts. In both, each brace and backslash gains a backslash: a}b{c\d
    // becomes a\}b\{c\\d.
    EXPECT_THAT(fake.calls("PDF_set_option(h, \"searchpath={{" + temp_.path().string() + "/a"),
                ElementsAre("PDF_set_option(h, \"searchpath={{" + temp_.path().string() +
                                "/a\\}b\\{c\\\\d}}\")",
                            "PDF_set_option(h, \"searchpath={{" + temp_.path().string() +
                                "/a\\}b\\{c\\\\d/bin/fonts}}\")"));
  } catch (...) {
    fs::current_path(before);
    throw;
  }
  fs::current_path(before);
}

TEST_F(PdflibWrapperTest, AConstructorThatFailsReleasesTheLibraryObject) {
  // The first option after PDF_new fails. C++ runs no destructor for an object whose constructor
  // threw, so the constructor itself has to see to the release of the handle.
  fake.answer("PDF_set_option(h, \"filenamehandling=unicode\")", "!throw:refused");
  EXPECT_THROW(PdflibWrapper(), std::runtime_error);
  EXPECT_THAT(fake.calls("PDF_delete"), ElementsAre("PDF_delete(h)"));
}

TEST_F(PdflibWrapperTest, NoTwinWhenNotAllowed) {
  // make() clears the fake's calls but not the log, so the log shows that no twin was built and
  // the fake shows that none is released.
  auto wrapper = make("9_0_2", false);
  EXPECT_THAT(log.linesOf("PlopWrapper"), IsEmpty());
  wrapper->delete_();
  EXPECT_THAT(fake.calls("PLOP"), IsEmpty());
}

TEST_F(PdflibWrapperTest, OlderSetOptionSendsSomeKeysToParameters) {
  auto wrapper = make("8_0_2");
  struct Case {
    const char* optlist;
    const char* call;
  };
  // Keys are matched without regard to case, yet FONTOUTLINE is passed on as written. One pair of
  // braces around the value is removed. A text without "=" serves as both key and value, and
  // searchpath stays an option with its text untouched.
  const Case cases[] = {
      {"errorpolicy={exception}", "PDF_set_parameter(h, \"errorpolicy\", \"exception\")"},
      {"StringFormat=utf8", "PDF_set_parameter(h, \"textformat\", \"utf8\")"},
      {"FONTOUTLINE={Vera=/f/v.ttf}", "PDF_set_parameter(h, \"FONTOUTLINE\", \"Vera=/f/v.ttf\")"},
      {"searchpath={{/x}}", "PDF_set_option(h, \"searchpath={{/x}}\")"},
      {"textformat", "PDF_set_parameter(h, \"textformat\", \"textformat\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.optlist);
    // Clears the call of the previous case, as all cases share one wrapper.
    fake.reset();
    wrapper->set_option(c.optlist);
    EXPECT_THAT(fake.calls(), ElementsAre(c.call));
  }
  // Version 9 takes the same text as an option, braces included.
  auto newer = make("9_0_2");
  newer->set_option("errorpolicy={exception}");
  EXPECT_THAT(fake.calls(), ElementsAre("PDF_set_option(h, \"errorpolicy={exception}\")"));
}

TEST_F(PdflibWrapperTest, GetParameterOnVersion10GoesThroughGetOption) {
  auto wrapper = make("10_0_0");
  // The option yields a number that stands for a string. With -1 the result is empty and no string
  // is fetched, as the single recorded call shows.
  fake.answer("PDF_get_option(h, \"scope\", \"\")", "-1");
  EXPECT_EQ(wrapper->get_parameter("scope", 0), "");
  EXPECT_THAT(fake.calls(), ElementsAre("PDF_get_option(h, \"scope\", \"\")"));

  fake.reset();
  fake.answer("PDF_get_option(h, \"fontname\", \"\")", "3");
  // The 3 returned for fontname is looked up as string 3, which gives Helvetica.
  fake.answer("PDF_get_string(h, 3, \"\")", "Helvetica");
  // A second capture, started here so that it holds only the lines of the next call.
  LogCapture traces;
  // The 7 appears in none of the calls made: the option query has no place for it.
  EXPECT_EQ(wrapper->get_parameter("fontname", 7), "Helvetica");
  EXPECT_THAT(traces.linesOf("PdflibWrapper"),
              ElementsAre("INFO get_parameter", "INFO get_option(fontname, )", "INFO get_string"));
}

// Version 8 has its strings read as the parameter "string" with the number as modifier, and both
// methods ask for the major version first. Version 9 calls PDF_get_string directly, without that
// question.
TEST_F(PdflibWrapperTest, OlderVersionsReadTextsThroughParameters) {
  auto v8 = make("8_0_2");
  fake.answer("PDF_get_parameter(h, \"string\", 3)", "page");
  EXPECT_EQ(v8->get_string(3), "page");
  EXPECT_EQ(v8->get_parameter("scope", 0), "");
  EXPECT_THAT(fake.calls(),
              ElementsAre("PDF_get_majorversion()", "PDF_get_parameter(h, \"string\", 3)",
                          "PDF_get_majorversion()", "PDF_get_parameter(h, \"scope\", 0)"));
  // make() has cleared the calls of v8, so the last comparison sees those of v9 alone.
  auto v9 = make("9_0_2");
  v9->get_string(3);
  EXPECT_THAT(fake.calls(), ElementsAre("PDF_get_string(h, 3, \"\")"));
}

TEST_F(PdflibWrapperTest, LineStyleAndContainersFollowTheVersion) {
  auto v10 = make("10_0_0");
  v10->setlinecap(2);
  v10->setlinejoin(1);
  // In the option text a whole number keeps one decimal, 10 becoming "10.0", while 1.5 stays
  // "1.5".
  v10->setmiterlimit(10);
  v10->setmiterlimit(1.5);
  v10->poca_delete(4);
  EXPECT_THAT(fake.calls(), ElementsAre("PDF_set_graphics_option(h, \"linecap=2\")",
                                        "PDF_set_graphics_option(h, \"linejoin=1\")",
                                        "PDF_set_graphics_option(h, \"miterlimit=10.0\")",
                                        "PDF_set_graphics_option(h, \"miterlimit=1.5\")",
                                        "PDF_poca_delete(h, 4, \"recursive=true\")"));
  // Version 9 shares the graphics options of version 10. Its container call asks for the version
  // and then reaches the library, whose 0 is handed back.
  auto v9 = make("9_0_2");
  v9->setlinecap(0);
  EXPECT_EQ(v9->poca_new("containertype=dict"), 0);
  EXPECT_THAT(fake.calls(),
              ElementsAre("PDF_set_graphics_option(h, \"linecap=0\")", "PDF_get_majorversion()",
                          "PDF_poca_new(h, \"containertype=dict\")"));
  // Version 8 uses the separate line style functions. Container calls stop after the version
  // question: poca_new answers -1, while insert and delete do nothing, hence three version queries
  // and no PDF_poca call.
  auto v8 = make("8_0_2");
  v8->setlinecap(2);
  v8->setlinejoin(1);
  v8->setmiterlimit(10);
  EXPECT_EQ(v8->poca_new("containertype=dict"), -1);
  v8->poca_insert(3, "type=name");
  v8->poca_delete(3);
  EXPECT_THAT(fake.calls(), ElementsAre("PDF_setlinecap(h, 2)", "PDF_setlinejoin(h, 1)",
                                        "PDF_setmiterlimit(h, 10)", "PDF_get_majorversion()",
                                        "PDF_get_majorversion()", "PDF_get_majorversion()"));
}

// Callers leave out arguments that are the same each time, such as the image type "auto", zero
// lengths and offsets, and empty option lists; the wrapper fills them in.
TEST_F(PdflibWrapperTest, OperationsPassFixedArgumentsAndResultsUnchanged) {
  auto w = make("10_0_0");
  // A result of -1 is returned to the caller as it is, not turned into an exception. The same
  // holds for -3 and "_boxempty" below.
  fake.answer("PDF_load_image", "-1");
  fake.answer("PDF_fit_textflow", "_boxempty");
  fake.answer("PDF_create_textflow", "-3");
  EXPECT_EQ(w->load_image("a.png"), -1);
  w->fit_image(2, "boxsize={10 10}");
  w->load_graphics("b.svg");
  w->fit_graphics(3, "");
  w->fit_pdi_page(4, "");
  w->end_document();
  // The text goes through with its umlaut intact, and the length argument is 0 and not a byte
  // count.
  EXPECT_EQ(w->create_textflow("Größe", "fontsize=8"), -3);
  EXPECT_EQ(w->fit_textflow(5, 0, 0, 100, 50.5, ""), "_boxempty");
  w->info_matchbox("*", 0, "count");
  w->makespotcolor("HKS 43");
  w->fill_textblock(1, "price", "9.99", "");
  w->info_image(2, "width");
  w->setcolor("fill", "cmyk", 0, 0.5, 1, 0.25);
  // Compares the order as well as the arguments, so this list must follow the calls above line by
  // line.
  EXPECT_THAT(fake.calls(),
              ElementsAre("PDF_load_image(h, \"auto\", \"a.png\", 0, \"\")",
                          "PDF_fit_image(h, 2, 0, 0, \"boxsize={10 10}\")",
                          "PDF_load_graphics(h, \"auto\", \"b.svg\", 0, \"\")",
                          "PDF_fit_graphics(h, 3, 0, 0, \"\")",
                          "PDF_fit_pdi_page(h, 4, 0, 0, \"\")", "PDF_end_document(h, \"\")",
                          "PDF_create_textflow(h, \"Größe\", 0, \"fontsize=8\")",
                          "PDF_fit_textflow(h, 5, 0, 0, 100, 50.5, \"\")",
                          "PDF_info_matchbox(h, \"*\", 0, 0, \"count\")",
                          "PDF_makespotcolor(h, \"HKS 43\", 0)",
                          "PDF_fill_textblock(h, 1, \"price\", \"9.99\", 0, \"\")",
                          "PDF_info_image(h, 2, \"width\", \"\")",
                          "PDF_setcolor(h, \"fill\", \"cmyk\", 0, 0.5, 1, 0.25)"));
  EXPECT_THAT(log.linesOf("PdflibWrapper"), testing::Contains("INFO fit_textflow"));
}

// A null pointer from the library must not be used to build a string, which would be undefined
// behaviour. It becomes an error that names the library function.
TEST_F(PdflibWrapperTest, NullTextResultIsAClearError) {
  auto w = make("10_0_0");
  fake.answer("PDF_get_errmsg", "!null");
  try {
    w->get_errmsg();
    FAIL();
  } catch (const vx::StateError& e) {
    EXPECT_THAT(e.what(), HasSubstr("PDF_get_errmsg"));
  }
}

TEST_F(PdflibWrapperTest, DeleteReleasesEverythingAndLaterCallsFail) {
  auto w = make("10_0_0");
  w->delete_();
  EXPECT_THAT(fake.calls(), ElementsAre("PDF_delete(h)"));
  // After the release the wrapper refuses calls itself, a second delete_ included, so the library
  // never sees the old handle.
  EXPECT_THROW(w->save(), vx::StateError);
  EXPECT_THROW(w->delete_(), vx::StateError);
  LogCapture severe;
  EXPECT_THROW(w->begin_document("", ""), vx::StateError);
  EXPECT_THAT(severe.linesOf("PdflibWrapper"),
              testing::Contains(testing::EndsWith("(begin document handle is null)")));
  EXPECT_THAT(fake.calls(), ElementsAre("PDF_delete(h)")) << "nothing more reached the library";
  // The destructor must notice that delete_ has already run; the list of calls stays as it was.
  w.reset();
  EXPECT_THAT(fake.calls(), ElementsAre("PDF_delete(h)")) << "no second release";
}

// When PDF_new yields no object, construction stops there: no option is set on a null handle, and
// nothing is released because nothing was created.
TEST_F(PdflibWrapperTest, NoLibraryObjectIsAClearErrorNotANullHandleCall) {
  fake.answer("PDF_new", "!null");
  EXPECT_THROW(PdflibWrapper wrapper, vx::StateError);
  EXPECT_THAT(fake.calls(), ElementsAre("PDF_new()"));
}

// Without delete_, the destructor releases both objects, PDFlib's first and the twin's after it.
TEST_F(PdflibWrapperTest, DestructorReleasesAWrapperThatWasNotDeleted) {
  auto w = make("8_0_2");
  w.reset();
  EXPECT_THAT(fake.calls(), ElementsAre("PDF_delete(h)", "PLOP_delete(h)"));
}

TEST_F(PdflibWrapperTest, DeletingOneWrapperLeavesAnotherWorking) {
  auto first = make("10_0_0");
  // Building the second wrapper clears the calls recorded so far, so the list below begins with
  // its release. The save that follows shows that the first wrapper's library is still usable.
  auto second = make("10_0_0");
  second->delete_();
  first->save();
  EXPECT_THAT(fake.calls(), ElementsAre("PDF_delete(h)", "PDF_save(h)"));
}

TEST_F(PdflibWrapperTest, ConstructionWithoutLibraryFailsAndNamesTheFiles) {
  kvtest::TempDir empty;
  // Hides the fixture's value for this test only; the folder it names is empty, so no library file
  // can be found.
  EnvVar env("PKG_PDFLIB", empty.path().string());
  try {
    // Opening the library does not fail by itself, so the exception comes from the first call,
    // PDF_new, and carries that name and the folder searched.
    PdflibWrapper wrapper;
    FAIL();
  } catch (const pdflib::NoSuchOperationError& e) {
    EXPECT_THAT(e.what(), HasSubstr("PDF_new"));
    EXPECT_THAT(e.what(), HasSubstr(empty.path().string()));
  }
  EXPECT_THAT(fake.calls(), IsEmpty());
}

TEST_F(PdflibWrapperTest, PcosAnswersAreCachedPerDocumentPathAndKind) {
  // Set to the finest level so that the trace lines counted below are emitted.
  vx::Logger::get("PdflibWrapper").setLevel(vx::LogLevel::FINEST);
  auto w = make("10_0_0");
  fake.answer("PDF_open_pdi_document", "7");
  fake.answer("PDF_pcos_get_number(h, 7, \"length:pages\")", "3");
  fake.answer("PDF_pcos_get_string(h, 7, \"length:pages\")", "3");
  EXPECT_EQ(w->open_pdi_document("a.pdf", ""), 7);
  LogCapture lines;
  EXPECT_EQ(w->pcos_get_number(7, "length:pages"), 3);
  EXPECT_EQ(w->pcos_get_number(7, "length:pages"), 3);
  // The same document and path asked as a string reach the library once more, because number and
  // string answers are stored apart.
  EXPECT_EQ(w->pcos_get_string(7, "length:pages"), "3");
  EXPECT_EQ(w->pcos_get_string(7, "length:pages"), "3");
  auto traced = lines.linesOf("PdflibWrapper");
  // A cached answer is traced just like a fetched one: two calls give two lines of each level,
  // though the library was asked once.
  EXPECT_EQ(std::count(traced.begin(), traced.end(), "INFO pcos_get_number"), 2);
  EXPECT_EQ(std::count_if(traced.begin(), traced.end(),
                          [](const std::string& l) {
                            return l.rfind("FINEST ", 0) == 0 &&
                                   l.ends_with("(pdflib->pcos_get_number(length:pages))");
                          }),
            2);
  // Closing drops the stored answers. The library may hand out 7 again for another document, and
  // the old page count of 3 would then be wrong; the new query has to return 5.
  w->close_pdi_document(7);
  EXPECT_EQ(w->open_pdi_document("b.pdf", ""), 7);
  fake.answer("PDF_pcos_get_number(h, 7, \"length:pages\")", "5");
  EXPECT_EQ(w->pcos_get_number(7, "length:pages"), 5) << "a reused handle starts afresh";
  EXPECT_THAT(fake.calls(), ElementsAre("PDF_open_pdi_document(h, \"a.pdf\", 0, \"\")",
                                        "PDF_pcos_get_number(h, 7, \"length:pages\")",
                                        "PDF_pcos_get_string(h, 7, \"length:pages\")",
                                        "PDF_close_pdi_document(h, 7)",
                                        "PDF_open_pdi_document(h, \"b.pdf\", 0, \"\")",
                                        "PDF_pcos_get_number(h, 7, \"length:pages\")"));
  // The logger outlives the test, so the level set above is cleared again.
  vx::Logger::get("PdflibWrapper").setLevel(std::nullopt);
}

// Three tries at the same path fail by exception, fail by null and succeed. All three reach the
// library, so neither failure was stored as an answer.
TEST_F(PdflibWrapperTest, FailedQueryStoresNothing) {
  auto w = make("10_0_0");
  fake.answer("PDF_pcos_get_string", "!throw:bad path");
  EXPECT_THROW(w->pcos_get_string(1, "x"), std::runtime_error);
  fake.answer("PDF_pcos_get_string", "!null");
  EXPECT_THROW(w->pcos_get_string(1, "x"), vx::StateError);
  fake.answer("PDF_pcos_get_string", "ok");
  EXPECT_EQ(w->pcos_get_string(1, "x"), "ok");
  EXPECT_EQ(fake.calls("PDF_pcos_get_string").size(), 3u);
}

// Without a twin, version 9 reads strings and numbers through the PDI parameter calls. The path
// comes before the document there, followed by the fixed values -1 and 0. Document 2 was never
// opened through the wrapper, and this route does not object.
TEST_F(PdflibWrapperTest, OlderVersionWithoutTwinUsesPdiParameters) {
  auto w = make("9_0_2", false);
  fake.answer("PDF_get_pdi_parameter", "name");
  EXPECT_EQ(w->pcos_get_string(2, "type:/Info"), "name");
  w->pcos_get_number(2, "length:pages");
  EXPECT_THAT(fake.calls(), ElementsAre("PDF_get_pdi_parameter(h, \"type:/Info\", 2, -1, 0, &int)",
                                        "PDF_get_pdi_value(h, \"length:pages\", 2, -1, 0)"));
}

TEST_F(PdflibWrapperTest, TwinAnswersQueriesOfDocumentsOpenedThroughTheWrapper) {
  vx::Logger::get("PdflibWrapper").setLevel(vx::LogLevel::FINEST);
  auto w = make("9_0_2");
  fake.answer("PDF_open_pdi_document", "1");
  // The twin has its own handle for the same file. It differs from PDFlib's 1 here, so the calls
  // below show which one a query uses.
  fake.answer("PLOP_open_document", "-1");
  fake.answer("PLOP_pcos_get_string", "array");
  // Opens the file in both libraries; the option text goes to PDFlib alone, and the twin gets an
  // empty one.
  EXPECT_EQ(w->open_pdi_document("t.pdf", "requiredmode=minimum"), 1);
  LogCapture lines;
  EXPECT_EQ(w->pcos_get_string(1, "type:/Root"), "array");
  // Answered from the cache, as the list below holds one query for two calls.
  EXPECT_EQ(w->pcos_get_string(1, "type:/Root"), "array");
  EXPECT_THAT(lines.linesOf("PdflibWrapper"),
              testing::Contains(testing::EndsWith("(pdflib->plop->pcos_get_string(type:/Root))")));
  // Handle 9 has no twin document, so the query fails before either library is called.
  EXPECT_THROW(w->pcos_get_number(9, "length:pages"), vx::StateError) << "not opened here";
  // Closing goes to both libraries, each with its own handle: 1 for PDFlib, -1 for the twin.
  w->close_pdi_document(1);
  EXPECT_THAT(fake.calls(),
              ElementsAre("PDF_open_pdi_document(h, \"t.pdf\", 0, \"requiredmode=minimum\")",
                          "PLOP_open_document(h, \"t.pdf\", 0, \"\")",
                          "PLOP_pcos_get_string(h, -1, \"type:/Root\")",
                          "PDF_close_pdi_document(h, 1)", "PLOP_close_document(h, -1, \"\")"));
  vx::Logger::get("PdflibWrapper").setLevel(std::nullopt);
}

// Fonts are looked for directly in the search paths; the current folder is one of them.
TEST_F(PdflibWrapperTest, FontReportListsMissingFontsAndEachFolderOnce) {
  kvtest::TempDir home;
  fs::create_directories(home / ".fonts/sub");
  std::ofstream(home / ".fonts/VeraMono.ttf") << "x";
  // This font exists but lies in a subfolder, and the report must still call it missing, since
  // folders are not searched in depth.
  std::ofstream(home / ".fonts/sub/Arial.ttf") << "x";
  EnvVar homeVar("HOME", home.path().string());
  // The current folder is the one holding the fonts, so it is also on the search path. It is
  // restored before home is deleted, as it was declared later.
  CurrentDir cwd(home / ".fonts");
  // A fresh thread keeps folders cached by earlier searches out of this test.
  inFreshThread([&] {
    const std::string fonts = VXPaths::fonts().string();
    FakeLibrary threadFake;
    PdflibWrapper wrapper;
    // The fonts folder and the current folder are the same here, so the option is set twice,
    // whereas the report below lists the folder once.
    EXPECT_EQ(threadFake.calls("PDF_set_option(h, \"searchpath={{" + fonts + "}}\")").size(), 2u);
    EXPECT_TRUE(wrapper.isFontAvailable("VeraMono.ttf"));
    EXPECT_EQ(wrapper.getFontsAvailableReport({"VeraMono.ttf"}), "");
    const std::string cwdText = fs::current_path().string();
    // Missing fonts appear in the order asked for, followed by the folders in search order. With
    // nothing missing the report is empty, without even the list of folders.
    EXPECT_EQ(wrapper.getFontsAvailableReport({"VeraMono.ttf", "Arial.ttf", "Arial Bold.ttf"}),
              "Font not found: Arial.ttf\n"
              "Font not found: Arial Bold.ttf\n"
              "\n"
              "Store the missing fonts in any of the following paths:\n"
              "* " +
                  fonts +
                  "\n"
                  "* /usr/share/fonts\n"
                  "* ../pkg_pdflib/bin/fonts\n"
                  "* " +
                  temp_.path().string() +
                  "/bin/fonts\n"
                  "* " +
                  cwdText + "/bin/fonts\n");
    wrapper.delete_();
  });
}

}  // namespace
