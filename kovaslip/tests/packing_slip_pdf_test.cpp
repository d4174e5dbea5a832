/*
 * Checks how a report becomes the pages of a packing slip: it is split into lines, these are
 * formatted and paginated by a line budget, and pages that overflow their frame are split further.
 * A page is a vector of markup paragraphs, and a callback answers whether it fits, so the tests
 * count units in place of laying out text. ReportPages makes the pages one at a time from the
 * result of _fitReportPages, and must give the same pages as the steps run over the whole report.
 */
#include "kovaslip/packing_slip_pdf.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace packing_slip;

namespace {

std::vector<std::string> lines(std::vector<std::string> head, int plain,
                               std::vector<std::string> tail = {}) {
  for (int i = 0; i < plain; ++i) head.push_back("line " + std::to_string(i));
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST(PackingSlipPdf, FormatsEachKindOfLine) {
  // A name with a count is padded with dots to 80 characters: "Poster A1" has 9, so 71 dots
  // follow. A longer name is cut at 80. The length is taken before escaping, so the 7 characters
  // of "C&A <b>" get 73 dots.
  const std::string dots71(71, '.');
  const std::string long90(90, 'n');
  const struct {
    std::string line, paragraph;
  } cases[] = {
      {"# Store 12", "<h1>Store 12</h1><p></p>"},
      {"## Media", "<p></p><h2>Media</h2><p></p>"},
      {"### Extra", "<p></p><h3>Extra</h3><p></p>"},
      {"", "<p></p>"},
      {"* kept", "<p>* kept</p>"},
      {"- Poster A1: 12x", "<p>\u2022 Poster A1" + dots71 + " 12x</p>"},
      {"- " + long90 + ": 3x", "<p>\u2022 " + std::string(80, 'n') + " 3x</p>"},
      {"- 12, Center", "<p>\u2022 12, Center</p>"},
      {"- C&A <b>: 2x", "<p>\u2022 C&amp;A &lt;b&gt;" + std::string(73, '.') + " 2x</p>"},
  };
  for (const auto& c : cases) EXPECT_EQ(_formatLine(c.line), c.paragraph) << c.line;
}

TEST(PackingSlipPdf, SplitsTheReportAtEveryLineFeed) {
  // The final line feed opens one more, empty line: three line feeds give four entries.
  EXPECT_EQ(_reportToLines("# A\n\n- b\n"), (std::vector<std::string>{"# A", "", "- b", ""}));
}

TEST(PackingSlipPdf, TheReportPaginatesAsItsLinesDo) {
  // Seventy items exceed the budget of one page, so both routes must also agree on where a
  // continuation page starts.
  std::string long70;
  for (int i = 0; i < 70; ++i) long70 += "- item " + std::to_string(i) + ": 1x\n";
  for (const std::string& report :
       {std::string(), std::string("\n"), std::string("stray\n# A\n- x: 1x"),
        "# A\n\n## B\n" + long70 + "\n# C\n### D\n\n"}) {
    EXPECT_EQ(paginateReport(report), _paginateLines(_reportToLines(report))) << report;
  }
}

TEST(PackingSlipPdf, EveryTopHeadingOpensAPageAndLeadingLinesAreDropped) {
  const auto pages = _paginateLines({"stray", "# A", "- x: 1x", "# B", "text"});
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0], (std::vector<std::string>{"<h1>A</h1><p></p>", _formatLine("- x: 1x")}));
  EXPECT_EQ(pages[1].back(), "<p>text</p>");
  // Lines need a top heading to open a page, so an empty report gives no pages.
  EXPECT_TRUE(_paginateLines(_reportToLines("")).empty());
}

TEST(PackingSlipPdf, OverflowStartsAContinuationPage) {
  const auto pages = _paginateLines(lines({"# Store"}, 70));
  ASSERT_EQ(pages.size(), 2u);
  // The heading and its blank line are one entry, so 59 plain lines share the first page with it
  // and the other 11 follow.
  EXPECT_EQ(pages[0].size(), 60u);
  EXPECT_EQ(pages[1].size(), 11u);

  // An empty line right after the break loses its "<p></p>" at the top of the new page.
  const auto blank = _paginateLines(lines({"# Store"}, 59, {""}));
  ASSERT_EQ(blank.size(), 2u);
  EXPECT_EQ(blank[1], std::vector<std::string>{""});
}

TEST(PackingSlipPdf, ASubHeadingPastTheBudgetMovesToANewPage) {
  // Heading (2) + 52 lines = 54: the sub-heading brings it to 57 and stays.
  const auto stays = _paginateLines(lines({"# Store"}, 52, {"## Media"}));
  ASSERT_EQ(stays.size(), 1u);
  EXPECT_EQ(stays[0].back(), "<p></p><h2>Media</h2><p></p>");

  // One line more makes 55, and the sub-heading would bring it to 58, so it opens the next page
  // and drops its leading blank line.
  const auto moves = _paginateLines(lines({"# Store"}, 53, {"## Media", "a"}));
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[1], (std::vector<std::string>{"<h2>Media</h2><p></p>", "<p>a</p>"}));
}

// A frame with room for four units, where a paragraph takes one unit and one for each "+".
TEST(PackingSlipPdf, TextThatOverflowsItsFrameContinuesOnTheNextPage) {
  using Pages = std::vector<std::vector<std::string>>;
  int measured = 0;
  const auto fits = [&](const std::vector<std::string>& page) {
    ++measured;
    std::size_t units = 0;
    for (const auto& p : page)
      units += 1 + static_cast<std::size_t>(std::count(p.begin(), p.end(), '+'));
    return units <= 4;
  };
  // Each of these is one paragraph despite the blank lines in its markup, and so takes one unit.
  const std::string h1 = "<h1>S</h1><p></p>", h2 = "<p></p><h2>M</h2><p></p>";
  // In the second case h1 (1) and a++ (3) fill the four units, so h2 starts a page; T keeps its
  // own page although it would fit behind c. In the third the blank lines raise the sum to 6, yet
  // nothing is split.
  const struct {
    const char* what;
    Pages pages, expected;
  } cases[] = {
      {"fits", {{h1, "<p>a</p>", "<p>b</p>"}}, {{h1, "<p>a</p>", "<p>b</p>"}}},
      {"split before a heading, which loses its blank line at the top",
       {{h1, "<p>a++</p>", h2, "<p>c</p>"}, {"<h1>T</h1><p></p>"}},
       {{h1, "<p>a++</p>"}, {"<h2>M</h2><p></p>", "<p>c</p>"}, {"<h1>T</h1><p></p>"}}},
      {"trailing blank lines need no room",
       {{h1, "<p>a++</p>", "<p></p>", ""}},
       {{h1, "<p>a++</p>", "<p></p>", ""}}},
      {"a rest that overflows again",
       {{h1, "<p>a++</p>", "<p>b++</p>", "<p>c++</p>"}},
       {{h1, "<p>a++</p>"}, {"<p>b++</p>"}, {"<p>c++</p>"}}},
      {"a paragraph taller than the frame keeps a page of its own",
       {{h1, "<p>x+++++</p>", "<p>y</p>"}},
       {{h1}, {"<p>x+++++</p>"}, {"<p>y</p>"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(_fitPagesToFrame(c.pages, fits), c.expected) << c.what;
  // Clears the calls made by the cases above, so that just the next 100 pages count.
  measured = 0;
  _fitPagesToFrame(Pages(100, {h1, "<p>a</p>"}), fits);
  EXPECT_EQ(measured, 100) << "a page that fits is measured once";
}

// The play makes each page again from the number of report lines it holds; that must give the
// very pages fitting the whole report gives, whatever precedes the first heading, blank lines at
// page breaks, pages split by their frame and a last line without a line feed.
TEST(PackingSlipPdf, PagesMadeAgainFromTheirLineCountsAreTheFittedPages) {
  const auto fits = [](const std::vector<std::string>& page) {
    std::size_t units = 0;
    for (const auto& p : page)
      units += 1 + static_cast<std::size_t>(std::count(p.begin(), p.end(), '+'));
    return units <= 6;
  };
  std::string long70;
  for (int i = 0; i < 70; ++i) long70 += "- item " + std::to_string(i) + ": 1x\n";
  // The heading and 59 lines fill a page, as in the overflow test, so the blank line falls at the
  // top of the next one.
  std::string blankAtBreak = "# S\n";
  for (int i = 0; i < 59; ++i) blankAtBreak += "x\n";
  blankAtBreak += "\n## M\ny";
  for (const std::string& report : {
           std::string(),
           std::string("\n"),
           std::string("no heading\nat all\n"),
           std::string("stray\n# A\n- x: 1x"),
           std::string("# A"),
           "# A\n\n## B\n" + long70 + "\n# C\n### D\n\n",
           std::string("lead\n\n# A\n- a++: 1x\n\n## B\n- b+++: 2x\n- c+++++++: 3x\n# C\nd\n"),
           blankAtBreak,
       }) {
    const auto expected = _fitPagesToFrame(paginateReport(report), fits);
    // The only owning pointer moves into ReportPages, so the weak pointer shows when the text is
    // released.
    auto shared = std::make_shared<const std::string>(report);
    const std::weak_ptr<const std::string> held = shared;
    ReportPages pages(std::move(shared), _fitReportPages(report, fits));
    // Stops on a different count, because next() in the loop below throws once the pages run out.
    ASSERT_EQ(pages.size(), expected.size()) << report;
    for (const auto& page : expected) EXPECT_EQ(pages.next(), page) << report;
    // A report without pages skips the loop, so its text must already be released after
    // construction.
    EXPECT_TRUE(held.expired()) << "the report is let go of with the last page: " << report;
    EXPECT_THROW(pages.next(), std::out_of_range) << report;
  }
}

}  // namespace
