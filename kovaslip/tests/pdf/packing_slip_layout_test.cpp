// The packing slip played into our engine with the bundle's fonts, read back by poppler.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "kovaslip/filiaal_info.hpp"
#include "kovaslip/kova_duvivedor_text_en.hpp"
#include "kovaslip/kova_duvivedor_worker.hpp"
#include "kovaslip/packing_slip_pdf.hpp"
#include "kovaslip/page_body_measure.hpp"
#include "kvtest/command_output.hpp"
#include "kvtest/temp_dir.hpp"

namespace {

using kvtest::commandOutput;

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

struct Word {
  double xMin, yMin, xMax, yMax;
  std::string text;
};
using Page = std::vector<Word>;

// The words of every page, as `pdftotext -bbox` places them (y from the top edge).
std::vector<Page> wordsOf(const std::filesystem::path& pdf) {
  const std::string html = commandOutput("pdftotext -bbox " + quoted(pdf) + " -");
  std::vector<Page> pages;
  static const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  std::istringstream in(html);
  for (std::string line; std::getline(in, line);) {
    if (line.find("<page ") != std::string::npos) pages.emplace_back();
    std::smatch m;
    if (!pages.empty() && std::regex_search(line, m, word)) {
      pages.back().push_back(
          {std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
    }
  }
  return pages;
}

// One packing slip written from a report, the way the job writes it.
struct SlipRun {
  kvtest::TempDir dir{"kovaslip_pdf"};
  std::shared_ptr<WorkerMessageQueue> queue = std::make_shared<WorkerMessageQueue>();

  SlipRun() {
    const char* bundle = std::getenv("KV_BUNDLE_DIR");
    if (bundle)
      setenv("PKG_PDFLIB", (std::string(bundle) + "/data/assets/packages/pkg_pdflib").c_str(), 1);
  }

  // The slip of a campaign folder named `folder`, as the job names its files.
  std::filesystem::path write(const std::string& report, const std::string& folder = "Proj") {
    const auto root = dir / folder;
    std::filesystem::create_directories(root);
    std::string lower = folder;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    WorkerParameters base(SendPort(queue), SimpleRunnerTextEn::instance());
    KovaDuvivedorWorkerParameters parameters(
        base, root / ("duvivedor_" + lower + ".md"), root, std::nullopt, std::nullopt, std::nullopt,
        KovaDuvivedorTextEn::instance(), KovaStackGeneratorTextEn::instance());
    KovaDuvivedorWorker worker(parameters);
    packing_slip::_writePdf(worker, std::make_shared<const std::string>(report));
    for (const auto& message : queue->takeAll()) {
      if (const auto* e = std::get_if<ExceptionEvent>(&message)) ADD_FAILURE() << e->message;
      if (const auto* log = std::get_if<VXLogInfo>(&message)) {
        if (log->severity() == ErrorSeverity::error) ADD_FAILURE() << log->message();
      }
    }
    return root / ("duvivedor_" + lower + ".pdf");
  }
};

// Every line of every page: "page top left text", tops and lefts in points to a tenth.
std::string linesOf(const std::vector<Page>& pages) {
  std::ostringstream out;
  out << "pages " << pages.size() << "\n";
  for (std::size_t p = 0; p < pages.size(); ++p) {
    std::map<long, std::vector<Word>> lines;
    for (const Word& w : pages[p]) lines[std::lround(w.yMin * 10)].push_back(w);
    for (auto& [top, words] : lines) {
      std::sort(words.begin(), words.end(),
                [](const Word& a, const Word& b) { return a.xMin < b.xMin; });
      char position[64];
      std::snprintf(position, sizeof position, "%zu %.1f %.1f", p + 1, top / 10.0, words[0].xMin);
      out << position;
      for (const Word& w : words) out << ' ' << w.text;
      out << "\n";
    }
  }
  return out.str();
}

std::string lines(const std::string& prefix, int count) {
  std::string out;
  for (int i = 1; i <= count; ++i) out += prefix + std::to_string(i) + "\n";
  return out;
}

// A report of short lines only: summaries, stores with every kind of heading, a store that runs
// over its page budget, a level-2 heading moved to a new page, an empty line after a page break.
std::string plainReport() {
  std::string report = "# Vestigingen zonder algemene opvraag\n\n" + lines("- 0000", 3) + "\n";
  report +=
      "# 00001, Noord, dinsdag\n## Niet filiaal specifiek\n- A, poster: 1x\n- B, flyer: 12x\n"
      "## Generieke media\n### A2\n- art1, poster, A2: 3x\n## Filiaalspecifieke sets\n"
      "* A3, 12_2025, one: 1 set\n\n";
  report += "# 00002, Zuid, vrijdag\n## Filiaalspecifieke sets\n" + lines("* set ", 70) + "\n";
  report += "# 00003, Oost, \n## Niet filiaal specifiek\n" + lines("- Poster: ", 52) +
            "## Generieke media\n### A4\n- art2, poster, A4: 2x\n\n";
  report += "# Vestigingen niet in rittenlijst\n\n" + lines("- 1000", 58) + "\n";
  return report;
}

TEST(PackingSlipLayout, AReportOfShortLinesKeepsItsPagesAndLinePositions) {
  SlipRun slip;
  const auto pdf = slip.write(plainReport());
  ASSERT_TRUE(std::filesystem::exists(pdf));
  const char* source = std::getenv("KV_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::ifstream golden(std::string(source) + "/kovaslip/tests/pdf/data/plain_report.layout");
  const std::string expected((std::istreambuf_iterator<char>(golden)),
                             std::istreambuf_iterator<char>());
  EXPECT_EQ(linesOf(wordsOf(pdf)), expected);
}

TEST(PackingSlipLayout, WrappedLinesAppearOnceAndNeverOverlap) {
  // A store name of 140 characters that wraps in the heading.
  std::string name = "NAAMBEGIN";
  while (name.size() < 131) name += " Winkelcentrum";
  name = name.substr(0, 130) + " NAAMEINDE";
  ASSERT_EQ(name.size(), 140u);
  FiliaalInfo store("00012", name, "05_0001", "dinsdag");
  for (int i = 1; i <= 59; ++i) {
    char set[32];
    std::snprintf(set, sizeof set, "%02d", i);
    // Formats, batch texts and order info long enough to wrap every set line once.
    store.addFiliaalSpecifiekFormaat(std::string("A3 BEGIN") + set + ", Lot " + set +
                                     " met een lange omschrijving van de inhoud van het pakket, "
                                     "week 12_2025, campagne voorjaar END" +
                                     set);
  }
  SlipRun slip;
  const auto pdf = slip.write(store.asMarkdown() + "\n");
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_NE(
      commandOutput("qpdf --check " + quoted(pdf)).find("No syntax or stream encoding errors"),
      std::string::npos);

  const std::string text = commandOutput("pdftotext " + quoted(pdf) + " -");
  const auto count = [&](const std::string& word) {
    std::size_t n = 0;
    for (auto at = text.find(word); at != std::string::npos;
         at = text.find(word, at + word.size())) {
      ++n;
    }
    return n;
  };
  for (int i = 1; i <= 59; ++i) {
    char set[8];
    std::snprintf(set, sizeof set, "%02d", i);
    EXPECT_EQ(count(std::string("BEGIN") + set + ","), 1u) << "set " << set;
    EXPECT_EQ(count(std::string("END") + set + ":"), 1u) << "set " << set;
  }
  EXPECT_EQ(count("NAAMBEGIN"), 1u);
  EXPECT_EQ(count("NAAMEINDE"), 1u);
  EXPECT_EQ(count(name), 0u) << "the name wraps";

  const auto pages = wordsOf(pdf);
  ASSERT_GE(pages.size(), 2u);
  // The footers number the pages that the overflow added, too.
  const std::string layout = commandOutput("pdftotext -layout " + quoted(pdf) + " -");
  static const std::regex footer(R"(Duvivedor_proj -\s+(\d+)\s*/\s*(\d+))");
  std::vector<std::string> footers;
  for (std::sregex_iterator it(layout.begin(), layout.end(), footer), end; it != end; ++it) {
    footers.push_back((*it)[1].str() + "/" + (*it)[2].str());
  }
  std::vector<std::string> expected;
  for (std::size_t p = 1; p <= pages.size(); ++p) {
    expected.push_back(std::to_string(p) + "/" + std::to_string(pages.size()));
  }
  EXPECT_EQ(footers, expected);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const Page& words = pages[p];
    for (std::size_t i = 0; i < words.size(); ++i) {
      for (std::size_t j = i + 1; j < words.size(); ++j) {
        const Word& a = words[i];
        const Word& b = words[j];
        const bool overlap = a.xMin < b.xMax - 0.01 && b.xMin < a.xMax - 0.01 &&
                             a.yMin < b.yMax - 0.01 && b.yMin < a.yMax - 0.01;
        EXPECT_FALSE(overlap) << "page " << p + 1 << ": '" << a.text << "' and '" << b.text << "'";
      }
    }
  }
}

// Names from folders and cells are shown as they are, markup characters included.
TEST(PackingSlipLayout, MarkupCharactersInNamesArePrintedLiterally) {
  SlipRun slip;
  const auto pdf =
      slip.write("# 00001, Noord <&> Zuid, dinsdag\n- A <b> & co, poster: 1x\n", "Actie <2> & co");
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_NE(
      commandOutput("qpdf --check " + quoted(pdf)).find("No syntax or stream encoding errors"),
      std::string::npos);
  const std::string text = commandOutput("pdftotext " + quoted(pdf) + " -");
  for (const char* shown :
       {"Duvivedor_actie <2> & co", "00001, Noord <&> Zuid, dinsdag", "A <b> & co"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in:\n" << text;
  }
}

}  // namespace

// A failed play keeps the packing slip of the run before and announces no PDF; a finished one
// replaces it and is announced once written.
TEST(PackingSlipLayout, AnEarlierSlipIsReplacedOnlyByAFinishedOne) {
  const char* bundle = std::getenv("KV_BUNDLE_DIR");
  ASSERT_NE(bundle, nullptr);
  kvtest::TempDir dir("kovaslip_slip_replace");
  const auto root = dir / "Proj";
  std::filesystem::create_directories(root);
  const auto pdf = root / "duvivedor_proj.pdf";
  {
    std::ofstream earlier(pdf);
    earlier << "earlier run";
  }
  // The engine without its font folder: the fonts of the slip cannot be loaded.
  const auto package = dir / "pkg_pdflib";
  std::filesystem::create_directories(package / "bin");
  std::filesystem::copy(
      std::filesystem::path(bundle) / "data/assets/packages/pkg_pdflib/bin/pdflib",
      package / "bin/pdflib", std::filesystem::copy_options::recursive);

  auto play = [&] {
    auto queue = std::make_shared<WorkerMessageQueue>();
    WorkerParameters base(SendPort(queue), SimpleRunnerTextEn::instance());
    KovaDuvivedorWorkerParameters parameters(
        base, root / "duvivedor_proj.md", root, std::nullopt, std::nullopt, std::nullopt,
        KovaDuvivedorTextEn::instance(), KovaStackGeneratorTextEn::instance());
    KovaDuvivedorWorker worker(parameters);
    packing_slip::_writePdf(
        worker, std::make_shared<const std::string>("# 00001, Noord, dinsdag\n- A, poster: 1x\n"));
    std::pair<int, int> failuresAndAnnouncements;
    for (const auto& message : queue->takeAll()) {
      if (std::get_if<ExceptionEvent>(&message)) ++failuresAndAnnouncements.first;
      if (const auto* log = std::get_if<VXLogInfo>(&message)) {
        if (log->message() == "Output file: " + pdf.string()) ++failuresAndAnnouncements.second;
      }
    }
    return failuresAndAnnouncements;
  };

  setenv("PKG_PDFLIB", package.c_str(), 1);
  const auto failed = play();
  EXPECT_EQ(failed.first, 1) << "the failure is reported";
  EXPECT_EQ(failed.second, 0) << "no PDF is announced";
  {
    std::ifstream in(pdf);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "earlier run");
  }
  for (const auto& entry : std::filesystem::directory_iterator(root)) {
    EXPECT_NE(entry.path().filename().string().rfind(".duvivedor_proj.pdf.", 0), 0u)
        << "the temporary file stays behind: " << entry.path();
  }

  setenv("PKG_PDFLIB", (std::string(bundle) + "/data/assets/packages/pkg_pdflib").c_str(), 1);
  const auto written = play();
  EXPECT_EQ(written, std::make_pair(0, 1));
  EXPECT_NE(kvtest::commandOutput("pdftotext " + quoted(pdf) + " -").find("Noord"),
            std::string::npos);
}

// Pages known by their markup answer as a page laid out in full would: around the frame's last
// line, with every kind of heading, blank, wrapping and character-reference paragraphs.
TEST(PackingSlipLayout, PagesKnownByTheirMarkupFitAsThoseLaidOutInFull) {
  SlipRun slip;  // points the library at the bundle's fonts
  std::vector<std::vector<std::string>> pages;
  const std::string item = "- " + std::string(76, 'W') + ", poster: 12x";
  std::string wide;  // wraps
  for (int i = 0; i < 24; ++i) wide += "MMMM ";
  for (int body = 50; body <= 64; ++body) {
    for (int variant = 0; variant < 5; ++variant) {
      std::string report = "# 0000" + std::to_string(variant) + ", Noord, dinsdag\n";
      if (variant >= 1) report += "## Generieke media\n### A2\n";
      for (int i = 0; i < body; ++i) {
        if (variant == 2 && i % 3 == 1)
          report += "- " + wide + "\n";
        else if (variant == 3 && i == 5)
          report += "- A & B, flyer: 2x\n";
        else if (variant == 4 && i % 7 == 0)
          report += "\n";
        else
          report += item + "\n";
      }
      for (auto& page : packing_slip::_paginateLines(packing_slip::_reportToLines(report)))
        pages.push_back(std::move(page));
    }
  }
  // Pages as no pagination makes them: more lines than the frame holds, without wrapping.
  for (int body = 58; body <= 66; ++body) {
    for (const bool headings : {false, true}) {
      std::vector<std::string> page{packing_slip::_formatLine("# 00009, Oost, vrijdag")};
      for (int i = 0; i < body; ++i) {
        if (headings && i % 20 == 0)
          page.push_back(packing_slip::_formatLine("## Generieke media"));
        page.push_back(packing_slip::_formatLine(item));
      }
      pages.push_back(page);
    }
  }
  pdflib::PdflibWrapper byMarkupLibrary({.usePlopIfNeeded = false});
  pdflib::PdflibWrapper inFullLibrary({.usePlopIfNeeded = false});
  int laidOut = 0;
  std::set<bool> answers;
  {
    PageBodyMeasure byMarkup(byMarkupLibrary);
    PageBodyMeasure inFull(inFullLibrary, PageBodyMeasure::Reuse::none);
    for (std::size_t i = 0; i < pages.size(); ++i) {
      // The same markup again after a page of other text: also from the cache.
      for (int pass = 0; pass < 2; ++pass) {
        const bool fits = inFull.fits(pages[i]);
        answers.insert(fits);
        EXPECT_EQ(byMarkup.fits(pages[i]), fits)
            << "page " << i << ": " << pages[i].size() << " lines";
      }
    }
    laidOut = byMarkup.laidOut();
    EXPECT_EQ(inFull.laidOut(), static_cast<int>(pages.size()) * 2);
  }
  byMarkupLibrary.delete_();
  inFullLibrary.delete_();
  EXPECT_LT(laidOut, static_cast<int>(pages.size())) << "pages of one markup are laid out once";
  EXPECT_EQ(answers, (std::set<bool>{false, true})) << "pages that fit and pages that overflow";
}

// Store headings as campaigns name them, 28 to 45 characters of a 14 pt bold font, leave most of
// the line free: their pages are known by their markup, not laid out again for every store.
TEST(PackingSlipLayout, PagesUnderHeadingsOfOrdinaryLengthAreLaidOutOncePerMarkup) {
  SlipRun slip;  // points the library at the bundle's fonts
  pdflib::PdflibWrapper library({.usePlopIfNeeded = false});
  int laidOut = 0;
  {
    PageBodyMeasure measure(library);
    for (int store = 0; store < 20; ++store) {
      const std::string name = "Winkelcentrum " + std::string(static_cast<std::size_t>(store), 'W');
      std::vector<std::string> page{packing_slip::_formatLine(
          "# 0" + std::to_string(10000 + store) + ", " + name + ", dinsdag")};
      for (int i = 0; i < 30; ++i) page.push_back(packing_slip::_formatLine("- A, poster: 1x"));
      EXPECT_TRUE(measure.fits(page)) << name;
    }
    laidOut = measure.laidOut();
  }
  library.delete_();
  EXPECT_EQ(laidOut, 1);
}
