// Failures under both error policies: a thrown message, or -1 and the message kept.
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine_test_support.hpp"

namespace engine_test {
namespace {

// One failing call with the text it must produce. Both policy tests run the same table, so a row
// has to fail in the same way whether the engine throws or returns.
struct Case {
  const char* name;
  // Makes the failing call and answers its result (NaN for functions without one).
  std::function<double(PDF*, const std::filesystem::path& dir)> call;
  const char* message;  // a part of the message
};

// NaN stands apart from both 0 and -1, so the return policy test can tell "no result" from a wrong
// result.
double none() { return std::nan(""); }

// The rows run in order on one engine, so settings made by a row stay for the later ones, and a
// new row must not rely on a fresh engine. The page operation row needs object scope, which holds
// because expectUsable() ends its document after each row.
const Case kCases[] = {
    {"unknown option key",
     [](PDF* p, const std::filesystem::path& dir) {
       // The valid option stands first, so the call must be refused even though part of its list
       // is understood.
       return PDF_begin_document(p, (dir / "a.pdf").c_str(), 0, "linearize=true colour=red");
     },
     "PDF_begin_document: Unknown option 'colour'"},
    {"unknown option key of a function without result",
     [](PDF* p, const std::filesystem::path&) {
       PDF_set_option(p, "searchpath={/x} verbose");
       return none();
     },
     "PDF_set_option: Unknown option 'verbose'"},
    {"font that is not found",
     [](PDF* p, const std::filesystem::path&) {
       return PDF_load_font(p, "Nirgends", 0, "unicode", "embedding=true");
     },
     "PDF_load_font: Font 'Nirgends' not found"},
    {"font outline naming a missing file",
     [](PDF* p, const std::filesystem::path&) {
       // The outline ties the name to a file that is in none of the search folders, so the name
       // resolves and the failure is about the file.
       PDF_set_option(p, "fontoutline={{Arial}={Arial.ttf}}");
       return PDF_load_font(p, "Arial", 0, "unicode", "");
     },
     "Font file 'Arial.ttf' of font 'Arial' not found"},
    {"font file that is no font",
     [](PDF* p, const std::filesystem::path& dir) {
       // Written into the fixture's font folder, which is on the search path: the lookup by name
       // finds the file, and only reading it fails.
       std::FILE* f = std::fopen((dir / "fonts" / "Kaputt.ttf").c_str(), "wb");
       std::fputs("not a font", f);
       std::fclose(f);
       return PDF_load_font(p, "Kaputt", 0, "unicode", "");
     },
     "Kaputt.ttf' is not a font file that can be read"},
    {"page operation outside a page",
     [](PDF* p, const std::filesystem::path&) {
       PDF_moveto(p, 1, 2);
       return none();
     },
     "PDF_moveto: Function must not be called in object scope (allowed in page scope)"},
    {"document in a folder that does not exist",
     [](PDF* p, const std::filesystem::path& dir) {
       return PDF_begin_document(p, (dir / "missing" / "out.pdf").c_str(), 0, "");
     },
     "No such file or directory"},
    {"unknown string index",
     [](PDF* p, const std::filesystem::path&) {
       // This function answers a string, so an empty one is mapped to -1 to fit the table. Under
       // the exception policy the throw comes first and the mapping is not reached.
       return std::string(PDF_get_string(p, 999, "")).empty() ? -1.0 : 0.0;
     },
     "PDF_get_string: Unknown string index 999"},
    {"malformed option list",
     [](PDF* p, const std::filesystem::path&) {
       return PDF_load_font(p, "Sans", 0, "unicode", "embedding={true");
     },
     "Unbalanced braces"},
};

class ErrorTest : public EngineTest {
 protected:
  // The engine keeps working after a failure.
  void expectUsable() {
    // Writes a whole document after the failure. Beginning it requires that the failed call left
    // no document open. The name is the same each time, so a later round replaces the file of the
    // earlier one.
    std::filesystem::path pdf = file("after.pdf");
    ASSERT_EQ(PDF_begin_document(p, pdf.c_str(), 0, ""), 1);
    PDF_begin_page_ext(p, 100, 100, "");
    PDF_end_page_ext(p, "");
    PDF_end_document(p, "");
    EXPECT_EQ(run("qpdf --check " + quote(pdf)).status, 0);
  }
};

TEST_F(ErrorTest, ExceptionPolicyThrowsTheMessage) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    try {
      c.call(p, dir_.path());
      ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
      // Only a part is compared, since the full text can hold the path of the temporary folder.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // The message is kept for PDF_get_errmsg even when it has been thrown.
      EXPECT_EQ(std::string(PDF_get_errmsg(p)), e.what());
    }
    expectUsable();
  }
}

TEST_F(ErrorTest, ReturnPolicyAnswersMinusOneAndKeepsTheMessage) {
  PDF_set_option(p, "errorpolicy=return");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    double result = 0;
    // If the call does throw, result stays 0, so a row that has a result fails the next check as
    // well.
    EXPECT_NO_THROW(result = c.call(p, dir_.path()));
    // NaN is unequal to everything, itself included, so it has to be sorted out before the
    // comparison. For those rows the kept message is the only sign of failure.
    if (!std::isnan(result)) {
      EXPECT_EQ(result, -1);
    }
    EXPECT_NE(std::string(PDF_get_errmsg(p)).find(c.message), std::string::npos)
        << PDF_get_errmsg(p);
    expectUsable();
  }
}

// A page refused for a bad option must not leave an empty page behind.
TEST_F(ErrorTest, RefusedPageAddsNoPage) {
  // Without this policy the refused page below would throw and end the test.
  PDF_set_option(p, "errorpolicy=return");
  std::filesystem::path pdf = file("refused.pdf");
  PDF_begin_document(p, pdf.c_str(), 0, "");
  // Three numbers where a box needs four.
  PDF_begin_page_ext(p, 100, 100, "trimbox={0 0 10}");
  EXPECT_NE(std::string(PDF_get_errmsg(p)).find("Option 'trimbox' expects four numbers"),
            std::string::npos);
  // A page can only begin in document scope, so this also shows that the refused call did not open
  // one.
  PDF_begin_page_ext(p, 100, 100, "");
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
  // The newline belongs to the match: without it, a count of 10 would pass as well.
  EXPECT_NE(run("pdfinfo " + quote(pdf)).output.find("Pages:           1\n"), std::string::npos);
}

// Deleting in the middle of a page drops the document and leaks nothing (checked under ASan).
TEST_F(ErrorTest, DeleteWithAnOpenPage) {
  PDF_begin_document(p, file("dropped.pdf").c_str(), 0, "");
  int font = loadSans();
  PDF_begin_page_ext(p, 100, 100, "");
  PDF_setfont(p, font, 10);
  PDF_show_xy(p, "offen", 10, 10);
  // Makes sure the page really is open, with a font and text in use, at the moment the engine is
  // deleted.
  EXPECT_EQ(PDF_get_string(p, static_cast<int>(PDF_get_option(p, "scope", "")), ""),
            std::string("page"));
  PDF_delete(p);
  // TearDown deletes p again; null keeps it from freeing the same engine twice.
  p = nullptr;
}

TEST_F(ErrorTest, BadPolicyValueLeavesThePolicyAlone) {
  // The search path is valid but shares its list with a bad value, so the list has to be refused
  // as a whole.
  EXPECT_THROW(PDF_set_option(p, "errorpolicy=maybe searchpath={/nowhere}"), std::runtime_error);
  // Number 1 is the fixture's font folder; /nowhere would have become number 2.
  EXPECT_EQ(PDF_get_option(p, "searchpath", "resourcenumber=2"), -1);  // nothing applied
  // An unrelated failing call still throws, so the policy is unchanged in effect and not just in
  // what the option reports below.
  EXPECT_THROW(PDF_restore(p), std::runtime_error);
  EXPECT_EQ(PDF_get_string(p, static_cast<int>(PDF_get_option(p, "errorpolicy", "")), ""),
            std::string("exception"));
}

// A plain TEST, since no engine or fonts are needed. The answer follows the return type: -1 for
// numbers and null for strings.
TEST(ErrorNullHandle, EveryCallOnANullHandleAnswersItsFailure) {
  EXPECT_EQ(PDF_begin_document(nullptr, "x.pdf", 0, ""), -1);
  EXPECT_EQ(PDF_get_option(nullptr, "scope", ""), -1);
  EXPECT_EQ(PDF_get_errmsg(nullptr), nullptr);
  // There is no result to compare; returning without a crash is the whole check, as for PDF_delete
  // at the end.
  PDF_moveto(nullptr, 0, 0);
  EXPECT_EQ(PDF_create_textflow(nullptr, "x", 0, ""), -1);
  EXPECT_EQ(PDF_fit_textflow(nullptr, 0, 0, 0, 10, 10, ""), nullptr);
  EXPECT_EQ(PDF_info_textflow(nullptr, 0, "textendx"), -1);
  EXPECT_EQ(PDF_info_matchbox(nullptr, "*", 0, 0, "count"), -1);
  PDF_delete(nullptr);
}

}  // namespace
}  // namespace engine_test
