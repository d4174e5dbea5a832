/*
 * Runs the worker end to end on a temporary campaign folder and compares what it leaves behind:
 * the Markdown report, its HTML copy, the sticker table, the queued messages and the text of its
 * exceptions. A test writes input files through its own JobRun, sets the fields it needs, then
 * calls run(), or error() where a failure is expected, before it reads files or messages(). The
 * font, glyph and PDF steps are replaced by hooks, so no outcome depends on installed fonts. The
 * last two tests skip the worker and check reportHtml directly, against cmark's own conversion and
 * against fixed HTML.
 */
#include "kovaslip/kova_duvivedor_worker.hpp"

#include <cmark.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "kovaslip/kova_duvivedor_text_en.hpp"
#include "kovaslip/kova_duvivedor_text_nl.hpp"
#include "kvtest/child_run.hpp"
#include "kvtest/temp_dir.hpp"

namespace {

// An export: labels, header rows 1 to 5, then store rows.
std::string exportTsv(const std::string& flag, const std::string& formaat, const std::string& info,
                      const std::string& lot, const std::vector<std::string>& rows) {
  // The number of tabs fixes the columns. Poster, format and article stand in column 8 of rows 1
  // to 3, above the quantities of the store rows, and "end" closes each row in column 9. A store
  // row therefore has its number in 1, name in 2, order in 6, route in 7 and quantity in 8:
  // "00012\tAnders\t\t\t\t99_9999\tzondag\t3\tend" orders 3.
  std::string text = "Filiaalspecifiek:\t" + flag + "\t\t\t\t\t\tposter\tend\n" + "Formaat:\t" +
                     formaat + "\t\t\t\t\t\tA2\tend\n" + "Info:\t" + info +
                     "\t\t\t\t\t\tart1\tend\n" + "Lot:\t" + lot + "\t\t\t\t\t\t\tend\n" +
                     "nr\tnaam\t\t\t\tvolgorde\trit\t\tend\n";
  // An empty list of rows still gives a well-formed export, one that has its five header rows and
  // no stores.
  for (const auto& row : rows) text += row + "\n";
  return text;
}

// One run of the worker with its own temporary folder and queue. The inputs must be set before
// run(), which reads them when it builds the parameters. An optional left empty stands for an
// input the user did not choose.
struct JobRun {
  kvtest::TempDir dir{"kovaslip"};
  std::shared_ptr<WorkerMessageQueue> queue = std::make_shared<WorkerMessageQueue>();
  std::optional<std::filesystem::path> verdeling;
  std::optional<std::string> sheet;
  std::optional<std::filesystem::path> ritten;
  // What the font check will report. Empty lets the run go on; any text ends it with that text as
  // the error.
  std::string fontReport;
  KovaDuvivedorWorker::StickerSheet stickerSheet;
  KovaDuvivedorWorker::PdfWriter pdfWriter;
  bool dutch = false;

  std::filesystem::path root() const { return dir / "Campagne12"; }
  // The report's path as the worker gets it, with the folder's name in lower case: Campagne12
  // gives duvivedor_campagne12.md. The HTML copy has the same stem.
  std::filesystem::path base() const { return root() / "duvivedor_campagne12.md"; }

  void run() {
    // The cast names the common base, so both branches of the conditional have one type and the
    // result is a reference to the language's instance, not a copy. The two choices below work the
    // same way.
    const SimpleRunnerText& runner =
        dutch ? static_cast<const SimpleRunnerText&>(SimpleRunnerTextNl::instance())
              : SimpleRunnerTextEn::instance();
    WorkerParameters baseParameters(SendPort(queue), runner);
    KovaDuvivedorWorkerParameters parameters(
        baseParameters, base(), root(), verdeling, sheet, ritten,
        dutch ? static_cast<const KovaDuvivedorText&>(KovaDuvivedorTextNl::instance())
              : KovaDuvivedorTextEn::instance(),
        dutch ? static_cast<const KovaStackGeneratorText&>(KovaStackGeneratorTextNl::instance())
              : KovaStackGeneratorTextEn::instance());
    KovaDuvivedorWorker worker(parameters);
    // Hooks must be in place before worker.run(). The glyph check reports nothing in any test;
    // pdfWriter and stickerSheet stay default unless a test sets them, and the first test's
    // messages then name only the md, html and tsv outputs.
    worker.fontCheck = [this] { return fontReport; };
    worker.glyphCheck = [](const std::string&) { return std::string(); };
    worker.pdfWriter = pdfWriter;
    worker.stickerSheet = stickerSheet;
    worker.run();
  }

  // Runs the worker and turns the outcome into text, so that a test can compare it. A run that
  // throws nothing gives "no error", which makes a failure that was expected but did not come
  // readable in the output. Something thrown that is not a std::exception passes through.
  std::string error() {
    try {
      run();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "no error";
  }

  // Texts and log messages in order, crumbs as "crumb:".
  std::vector<std::string> messages() {
    std::vector<std::string> out;
    // Each message holds one alternative, so at most one of the three tests adds a line and the
    // order of the queue is kept. Other kinds of message are dropped without a trace.
    for (const auto& m : queue->takeAll()) {
      if (auto* text = std::get_if<std::string>(&m)) out.push_back(*text);
      if (auto* log = std::get_if<VXLogInfo>(&m)) out.push_back(log->message());
      if (auto* crumb = std::get_if<BreadCrumb>(&m)) out.push_back("crumb:" + crumb->words);
    }
    return out;
  }
};

// Covers how the inputs meet. Store numbers are matched as five digits, so 7, 12-Noord and 00012
// find their stores. Store 00012 is in both exports and keeps the route dinsdag of the first, not
// zondag. The stores come out as 77, which has no order, then 7 at 01_0000, then 12 at 05_0001, so
// not by number.
TEST(KovaDuvivedorWorker, MergesExportsDistributionAndRouteListIntoTheReport) {
  JobRun r;
  r.dir.write("Campagne12/a/order1.xml", "");
  // The flag has spaces and a capital, yet is logged as "Yes": both are ignored. The quantities
  // are blank, and each store still gets 1 set.
  r.dir.write("Campagne12/a/order1.tsv", exportTsv(" Ja ", "A3", "12_2025, one", "",
                                                   {"00012\tNoord\t\t\t\t05_0001\tdinsdag\t\tend",
                                                    "00007\tZuid\t\t\t\t01_0000\tvrijdag\t\tend"}));
  // An upper-case ending counts as an export too, and its data is read from order2.tsv. The info
  // differs from the first export's only after the comma, which is accepted.
  r.dir.write("Campagne12/b/order2.XML", "");
  r.dir.write("Campagne12/b/order2.tsv",
              exportTsv("nee", "A2", "12_2025, two", "L9",
                        {"00012\tAnders\t\t\t\t99_9999\tzondag\t3\tend"}));
  // Has no tsv beside it, so the run would fail if hidden folders were searched.
  r.dir.write("Campagne12/.hidden/order3.xml", "");
  // Two header rows come first, and each column's pair becomes an item: "A" under "poster" gives
  // "A, poster: 2x" for store 12. The amounts 0 and "abc" give no item, and the row "geen-nummer"
  // is left out because it holds no store number.
  r.verdeling = r.dir.write("verdeling.tsv",
                            "x\tposter\tflyer\n"
                            "x\tA\tB\n"
                            "12-Noord\t2\t0\n"
                            "77-Oost\t1\tabc\n"
                            "geen-nummer\t5\t5\n");
  r.sheet = "Sheet1";
  r.ritten = r.dir.write("ritten.tsv", "Filiaalnummer\tFiliaalnaam\tRit\n7\tZuid\tvrijdag\n");
  r.run();

  // 00012 is missing from the route list as well, but has a route from its export, so only 00077
  // is listed there. 00007 has no distribution row and no generic order, which puts it under the
  // stores without a general request.
  EXPECT_EQ(kvtest::readFile(r.root() / "duvivedor_campagne12.md"),
            "# Vestigingen niet in rittenlijst\n\n- 00077, Oost\n\n"
            "# Vestigingen zonder filiaalspecifieke media\n\n- 00077, Oost\n\n"
            "# Vestigingen zonder algemene opvraag\n\n- 00007, Zuid\n\n"
            "\n# 00077, Oost, \n## Niet filiaal specifiek\n- A, poster: 1x\n"
            "\n# 00007, Zuid, vrijdag\n## Filiaalspecifieke sets\n* A3, 12_2025, one: 1 set\n"
            "\n# 00012, Noord, dinsdag\n## Niet filiaal specifiek\n- A, poster: 2x\n"
            "## Generieke media\n### A2\n- art1, poster, A2: 3x\n"
            "## Filiaalspecifieke sets\n* A3, 12_2025, one: 1 set\n");
  const auto html = kvtest::readFile(r.root() / "duvivedor_campagne12.html");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // other prefix checks below use the same form.
  EXPECT_EQ(html.rfind("<html><body><h1>Vestigingen niet in rittenlijst</h1>", 0), 0u) << html;
  EXPECT_NE(html.find("</body></html>"), std::string::npos);
  EXPECT_EQ(html, "<html><body>" + reportHtml(kvtest::readFile(r.base())) + "</body></html>");
  // Stores follow the report's order, week and year come from "12_2025" in the info, and a store
  // without a route keeps an empty cell. The last row has no line break.
  EXPECT_EQ(kvtest::readFile(r.root() / "stickers_campagne12.tsv"),
            "filiaalnummer\tfiliaalnaam\trit\tweek\tjaar\n"
            "00077\tOost\t\t12\t2025\n"
            "00007\tZuid\tvrijdag\t12\t2025\n"
            "00012\tNoord\tdinsdag\t12\t2025");

  const auto root = r.root().string();
  // The whole sequence is compared, so a message added, lost or moved fails the test. The report's
  // name appears bare before the work starts and with its full path once written.
  const std::vector<std::string> expected = {
      "Selected project root folder: " + root,
      "Delivery list: " + r.ritten->string(),
      "Selected package distribution: " + r.verdeling->string() + " (Sheet1)",
      "Output file: duvivedor_campagne12.md",
      ".",
      "crumb:Validate",
      "crumb:Processing",
      root + "/a/order1.tsv",
      "\u2022 Store-specific: Yes",
      "\u2022 Format: A3",
      root + "/b/order2.tsv",
      "\u2022 Store-specific: No",
      "\u2022 Format: A2",
      "crumb:Writing...",
      ".",
      "Output file: " + root + "/duvivedor_campagne12.md",
      "Output file: " + root + "/duvivedor_campagne12.html",
      "Output file: " + root + "/stickers_campagne12.tsv",
  };
  EXPECT_EQ(r.messages(), expected);
}

// Looks at what the sticker step receives. An info that starts with week_year gives the table its
// five columns; with "12_2025_extra" there are no columns and the header index is -1, while the
// five sticker items are there in both cases.
TEST(KovaDuvivedorWorker, StickerDataIsReadBackIntoTheStickerModels) {
  struct Case {
    std::string info;
    std::vector<std::string> columns;
    int headerRowIndex;
  };
  const std::vector<Case> cases = {
      {"12_2025, x", {"filiaalnummer", "filiaalnaam", "rit", "week", "jaar"}, 0},
      {"12_2025_extra, x", {}, -1},
  };
  for (const auto& c : cases) {
    JobRun r;
    r.dir.write("Campagne12/a.xml", "");
    r.dir.write("Campagne12/a.tsv", exportTsv("ja", "A3", c.info, "",
                                              {"1\tA\t\t\t\t01_0000\tVrijdag\t\tend",
                                               "2\tB\t\t\t\t01_0001\tvrijdag\t\tend"}));
    std::vector<std::string> columns;
    // A value no case expects, so the check fails if the hook is never called.
    int headerRowIndex = 99;
    std::vector<StickerItemModel> items;
    r.stickerSheet = [&](SpreadsheetProvider& sheet, StickerItemsProvider& itemsProvider,
                         PageLayoutProvider& layout) {
      // Copied out of the providers, because the comparisons happen after the run has ended.
      columns = sheet.columns();
      headerRowIndex = sheet.headerRowIndex();
      items = itemsProvider.items();
      EXPECT_EQ(layout.rows(), 8);
      return std::string("sheet.pdf");
    };
    r.run();
    EXPECT_EQ(columns, c.columns) << c.info;
    EXPECT_EQ(headerRowIndex, c.headerRowIndex) << c.info;
    // Must be the stopping kind of check, as items[0] and items[2] are read next.
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].toString(),
              R"({"column":"filiaalnummer","eol":false,"comma":true,"space":false,"color":false,)"
              R"("prefix":"","suffix":"","colors":{}})");
    // "Vrijdag" and "vrijdag" in the two rows become one upper-case key, so the route gets a
    // single colour.
    EXPECT_EQ(items[2].colors, (std::map<std::string, std::string>{{"VRIJDAG", "FF0000"}}))
        << items[2].toString();
  }
}

TEST(KovaDuvivedorWorker, FailuresEndTheRun) {
  {
    JobRun r;
    // The campaign folder does not even exist here. Getting the font error and an empty queue
    // shows that fonts are checked before any folder is searched or any message sent.
    r.fontReport = "Font not found: Arial.ttf\n";
    EXPECT_EQ(r.error(), "Font not found: Arial.ttf\n");
    EXPECT_TRUE(r.messages().empty());
  }
  {
    JobRun r;
    r.dutch = true;
    r.dir.write("Campagne12/a/x.xml", "");
    r.dir.write("Campagne12/a/x.tsv", exportTsv("x", "A3", "1_2025, a", "", {}));
    // The first export is complete, so the run fails on the second alone. The last message names
    // the xml with its ending in lower case, whereas the exception names the tsv that was looked
    // for.
    r.dir.write("Campagne12/b/y.XML", "");
    EXPECT_EQ(r.error(),
              "Error: bestand niet gevonden: (Project basis: " + r.root().string() + "/b/y.tsv).");
    const auto messages = r.messages();
    EXPECT_EQ(messages.back(), "Ontbrekend 'tsv' bestand voor: " + r.root().string() + "/b/y.xml");
    EXPECT_EQ(messages.front(), "Project basis folder:: " + r.root().string());
  }
  {
    JobRun r;
    // An xml in __MACOSX does not count as an export; otherwise the error would be about its
    // absent x.tsv.
    r.dir.write("Campagne12/__MACOSX/x.xml", "");
    // In the run's language, naming the folder and what to choose instead.
    EXPECT_EQ(r.error().rfind("Nothing to do, no *.tsv files found in " + r.root().string() +
                                  ". Choose the campaign folder",
                              0),
              0u)
        << r.error();
  }
  {
    JobRun r;
    r.dir.write("Campagne12/a.xml", "");
    r.dir.write("Campagne12/a.tsv", exportTsv("x", "A3", "1_2025, a", "", {}));
    r.dir.write("Campagne12/b.xml", "");
    // The parts before the comma differ, 1_2025 against 2_2025, and that ends the run. The error
    // names b.tsv, the later file read, and gives the earlier info first.
    r.dir.write("Campagne12/b.tsv", exportTsv("x", "A3", "2_2025, a", "", {}));
    EXPECT_EQ(r.error(), "Project root (" + r.root().string() +
                             "/b.tsv): Different order info's encountered: (1_2025, a) and "
                             "(2_2025, a).");
  }
  {
    // A PDF step that fails outside its own guard leaves none of the report's scratch copies.
    JobRun r;
    r.dir.write("Campagne12/a.xml", "");
    r.dir.write("Campagne12/a.tsv",
                exportTsv("x", "A3", "1_2025, a", "", {"1\tNoord\t\t\t\t01_0001\tma\t\tend"}));
    r.pdfWriter = [](KovaDuvivedorWorker& worker, std::shared_ptr<const std::string>) {
      // Shows that the report was already on disk when the step failed, so its absence afterwards
      // means it was removed and not that it was never written.
      EXPECT_TRUE(std::filesystem::exists(worker._outputFile("md")));
      throw std::runtime_error("the PDF library could not be opened");
    };
    EXPECT_EQ(r.error(), "the PDF library could not be opened");
    EXPECT_FALSE(std::filesystem::exists(r.root() / "duvivedor_campagne12.md"));
    EXPECT_FALSE(std::filesystem::exists(r.root() / "duvivedor_campagne12.html"));
  }
}

// The HTML copy is written as it is converted; a report of many stores, far longer than one
// write, comes out as the conversion of the whole, with nothing left beside it.
TEST(KovaDuvivedorWorker, LongReportsHtmlCopyIsTheWholeConversion) {
  JobRun r;
  std::vector<std::string> rows;
  for (int i = 0; i < 3000; ++i) {
    // Numbers from 10000 already have five digits. A "<" followed by a digit cannot open a tag in
    // CommonMark, so cmark escapes it by itself and its plain conversion can serve as the expected
    // text.
    rows.push_back(std::to_string(10000 + i) + "\tFiliaal & <" + std::to_string(i) +
                   ">\t\t\t\t01_0001\tma\t" + std::to_string(i % 7) + "\tend");
  }
  r.dir.write("Campagne12/a.xml", "");
  r.dir.write("Campagne12/a.tsv", exportTsv("nee", "A2", "1_2025, a", "", rows));
  r.run();
  const std::string report = kvtest::readFile(r.base());
  // Stops the test if the report becomes too short to need more than one write, since the
  // comparison below would then prove little.
  ASSERT_GT(report.size(), 200000u);
  // cmark allocates the result and the caller must free it. It is copied into a string for the
  // comparison, and a failed EXPECT does not leave the test, so the free is still reached.
  char* whole = cmark_markdown_to_html(report.data(), report.size(), CMARK_OPT_DEFAULT);
  EXPECT_EQ(kvtest::readFile(r.root() / "duvivedor_campagne12.html"),
            "<html><body>" + std::string(whole) + "</body></html>");
  std::free(whole);
  // Looks only at the campaign folder itself, for names that start with a dot.
  for (const auto& entry : std::filesystem::directory_iterator(r.root())) {
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
}

// Each input's failures name the input as the form labels it and the file, in one message.
TEST(KovaDuvivedorWorker, InputErrorsNameTheInputAndTheFile) {
  // A valid export without stores, so that a case about another input cannot fail on its export.
  const std::string goodExport = exportTsv("x", "A3", "1_2025, a", "", {});
  struct Case {
    std::string what;
    // Runs before the worker, sets up the inputs in the JobRun and returns the path that the
    // message must contain.
    std::function<std::filesystem::path(JobRun&)> arrange;  // gives the file at fault
    std::string label;
    std::string problem;  // the message after the label and file; empty: only both named
  };
  const auto withExport = [&](JobRun& r, const std::string& tsv) {
    r.dir.write("Campagne12/a.xml", "");
    return r.dir.write("Campagne12/a.tsv", tsv);
  };
  const std::vector<Case> cases = {
      {"export missing",
       [](JobRun& r) {
         r.dir.write("Campagne12/a.xml", "");
         return r.root() / "a.tsv";
       },
       "Project root", "not found"},
      {"export not a spreadsheet",
       [&](JobRun& r) {
         return withExport(r,
                           "\x1B"
                           "open\tquote\n");
       },
       "Project root", ""},
      {"export with a wrong label",
       [&](JobRun& r) {
         // Row 3 has "Info" without its colon. The label must match exactly, and the message gives
         // the row and column where it was expected.
         return withExport(r, "Filiaalspecifiek:\tx\nFormaat:\tA\nInfo\tx\nLot:\t\n");
       },
       "Project root", "'Info:' string not found on row 3, column 1"},
      {"distribution missing",
       [&](JobRun& r) {
         withExport(r, goodExport);
         r.sheet = "Sheet1";
         // The assignment gives back the optional, so one expression sets the input and returns
         // the same path as the file at fault. The cases below do likewise.
         return *(r.verdeling = r.dir.path() / "verdeling.xlsx");
       },
       "Package distribution", "not found"},
      {"distribution not a spreadsheet",
       [&](JobRun& r) {
         withExport(r, goodExport);
         r.sheet = "Sheet1";
         return *(r.verdeling = r.dir.write("verdeling.xlsx", "12-Noord;2\n"));
       },
       "Package distribution", ""},
      {"distribution of an unknown kind",
       [&](JobRun& r) {
         withExport(r, goodExport);
         r.sheet = "Sheet1";
         return *(r.verdeling = r.dir.write("verdeling.xls", ""));
       },
       "Package distribution", "files ending in .xls cannot be read"},
      {"distribution without its header rows",
       [&](JobRun& r) {
         withExport(r, goodExport);
         r.sheet = "Sheet1";
         return *(r.verdeling = r.dir.write("verdeling.tsv", "12-Noord\t2\n"));
       },
       "Package distribution", ""},
      {"route list missing", [&](JobRun& r) { return *(r.ritten = r.dir.path() / "ritten.xlsx"); },
       "Delivery list", "not found"},
      {"route list not a spreadsheet",
       [&](JobRun& r) { return *(r.ritten = r.dir.write("ritten.ods", "Filiaalnummer\n")); },
       "Delivery list", ""},
      {"export a pipe",
       [](JobRun& r) {
         r.dir.write("Campagne12/a.xml", "");
         const auto file = r.root() / "a.tsv";
         // Opening a pipe for reading waits until something opens it for writing, and nothing does
         // here. The kind of file has to be tested before it is opened, or the run would hang.
         EXPECT_EQ(::mkfifo(file.c_str(), 0600), 0);
         return file;
       },
       "Project root", "it is not a file but a pipe, a device or a socket"},
      {"route list a link to a device",
       [&](JobRun& r) {
         withExport(r, goodExport);
         r.ritten = r.dir / "ritten.csv";
         // The link must be followed to see that it leads to a device, whose bytes never end. The
         // message still names the link, as that is the path the user chose.
         std::filesystem::create_symlink("/dev/zero", *r.ritten);
         return *r.ritten;
       },
       "Delivery list", "it is not a file but a pipe, a device or a socket"},
      {"route list with a wrong header",
       [&](JobRun& r) {
         // No export is written in this case, so the route list has to be read before the search
         // for exports could end the run with "Nothing to do".
         return *(r.ritten =
                      r.dir.write("ritten.tsv", "Filiaalnummer\tNaam\tRit\n7\tZuid\tvrijdag\n"));
       },
       "Delivery list", "Missing Delivery list headers: {Filiaalnaam}"},
  };
  for (const auto& c : cases) {
    JobRun r;
    const std::filesystem::path file = c.arrange(r);
    const std::string message = r.error();
    // Here the text serves as a marker: a file that is not found has a message of its own form,
    // with label and path together in the brackets.
    if (c.problem == "not found") {
      EXPECT_EQ(message, "Error: file not found: (" + c.label + ": " + file.string() + ").")
          << c.what;
    } else if (!c.problem.empty()) {
      // The spreadsheet reader's own words name the file already, in the page's language.
      const bool readers = message.rfind(c.label + ": ", 0) == 0 &&
                           message.find(file.string()) != std::string::npos &&
                           message.find(c.problem) != std::string::npos;
      EXPECT_TRUE(message == c.label + " (" + file.string() + "): " + c.problem || readers)
          << c.what << ": " << message;
    } else {
      EXPECT_EQ(message.rfind(c.label + " (" + file.string() + "): ", 0) == 0 ||
                    message.rfind(c.label + ": ", 0) == 0,
                true)
          << c.what << ": " << message;
      EXPECT_NE(message.find(file.string()), std::string::npos) << c.what << ": " << message;
    }
    // A run that fails on its inputs writes no report.
    EXPECT_FALSE(std::filesystem::exists(r.root() / "duvivedor_campagne12.md")) << c.what;
  }
}

// Deep recursion would overflow the stack and kill the whole test program, so the run happens in a
// child process and a crash comes back as a result. The report is on disk, where the parent can
// read it afterwards.
TEST(KovaDuvivedorWorker, ALongCellOfTheDistributionIsReadLikeAShortOne) {
  // A store's cell of a megabyte: looking for its number must not recurse over its bytes.
  JobRun r;
  r.dir.write("Campagne12/a.xml", "");
  r.dir.write("Campagne12/a.tsv", exportTsv("x", "A3", "1_2025, a", "", {}));
  r.sheet = "Sheet1";
  r.verdeling =
      r.dir.write("verdeling.tsv", "x\tposter\nx\tA2\n12-" + std::string(1'000'000, 'n') + "\t2\n");
  const auto outcome = kvtest::runInChild([&] { r.run(); });
  EXPECT_FALSE(outcome.crashed);
  EXPECT_EQ(outcome.message, "ok");
  // Proves that the long row was used and not skipped: its 2 under A2 and poster gives an item
  // line.
  EXPECT_NE(kvtest::readFile(r.base()).find("A2, poster"), std::string::npos);
}

// The closed folder holds no export, yet the search may not pass over it silently: the run must
// fail, name the folder in its own language and write no report.
TEST(KovaDuvivedorWorker, AFolderThatCannotBeReadIsNamedWithItsInput) {
  for (const bool dutch : {false, true}) {
    SCOPED_TRACE(dutch ? "nl" : "en");
    JobRun r;
    r.dutch = dutch;
    r.dir.write("Campagne12/a.xml", "");
    r.dir.write("Campagne12/a.tsv", exportTsv("x", "A3", "1_2025, a", "", {}));
    const auto locked = r.root() / "oud" / "gesloten";
    std::filesystem::create_directories(locked);
    // Run as a user without rights: the superuser reads any folder.
    for (auto p = locked.parent_path(); p != r.dir.path().parent_path(); p = p.parent_path()) {
      // Opens every folder from "oud" up to and including the temporary one to the user the child
      // becomes. Without this the search could already fail higher up, and the error would name
      // another folder.
      std::filesystem::permissions(p, std::filesystem::perms::all);
    }
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    const auto outcome = kvtest::runInChild([&] {
      // The group goes first, because after giving up the superuser's id the process may no longer
      // change its group. This happens only in the child, so the parent keeps its rights.
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        throw std::runtime_error("cannot leave the superuser");
      }
      // Throwing is how the text gets out of the child: it arrives as outcome.message, with "no
      // error" if the run did not fail.
      throw std::runtime_error(r.error());
    });
    // Gives the rights back before r goes out of scope, so that the folder can be opened again
    // when the temporary tree is cleared.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    const std::string label = dutch ? "Project basis" : "Project root";
    const std::string words = dutch ? "de map " + locked.string() + " kan niet worden gelezen"
                                    : "the folder " + locked.string() + " cannot be read";
    EXPECT_EQ(outcome.message.rfind(label + ": " + words, 0), 0u) << outcome.message;
    EXPECT_FALSE(std::filesystem::exists(r.base())) << outcome.message;
  }
}

}  // namespace

// The report's HTML, made a top-level heading at a time, is what CommonMark makes of the whole.
TEST(KovaDuvivedorWorker, ReportHtmlEqualsTheWholeReportsConversion) {
  const std::string store =
      "# 00012, Noord, dinsdag\n## Niet filiaal specifiek\n- A, poster: 2x\n## Generieke media\n"
      "### A2\n- art1, poster, A2: 3x\n## Filiaalspecifieke sets\n* A3, 12_2025, one: 1 set\n";
  // Each report places a heading where cutting could change the meaning: right after a list or a
  // lazy continuation line, before indented code, inside a list item or inside a code fence, where
  // "#" starts no new piece. In "* [x]: /url" the list item defines a link that the later heading
  // "# [x]" uses, so a definition must also reach the pieces after it.
  const std::vector<std::string> reports = {
      "",
      "# Vestigingen zonder algemene opvraag\n\n- 00007, Zuid\n- 00008, West\n\n\n" + store + "\n" +
          store,
      "- a list right before a heading\n# 00001, Oost\n- b\n",
      "text\n===\n# h\n> quote\n# h2\n    code\n# h3\n- item\n  # inside the item\n",
      "- lazy\ncontinuation\n# h\n* [x]: /url\n# [x]\n",
      "```\n# in code\n```\n# h *b*\n",
      "# only a heading",
  };
  for (const std::string& report : reports) {
    char* whole = cmark_markdown_to_html(report.data(), report.size(), CMARK_OPT_DEFAULT);
    EXPECT_EQ(reportHtml(report), std::string(whole)) << report;
    std::free(whole);
  }
}

// A `<` of the report's text (a store's name) reaches the HTML escaped, as a `&` does, never as
// markup (raw HTML would be left out, and an HTML block could swallow the stores after it); in
// code spans it stays as it is.
TEST(KovaDuvivedorWorker, ReportHtmlEscapesTheAngleBracketsOfTheText) {
  // In the fourth case "<i>" already has a backslash before it, and a second one would show up as
  // text; before "<u>" the two backslashes are one escaped backslash, so that "<" still needs
  // escaping. The autolink stays plain text. In the last case two backticks are never closed by
  // two, so "<b>" is no code span and gets escaped, and the fence opened in the list item ends
  // with the item, which makes "# <d>" a heading again.
  const std::pair<std::string, std::string> cases[] = {
      {"# 00012, <b>Noord</b> & Zuid, di\n- a <3 b\n",
       "<h1>00012, &lt;b&gt;Noord&lt;/b&gt; &amp; Zuid, di</h1>\n<ul>\n<li>a &lt;3 "
       "b</li>\n</ul>\n"},
      {"# 1, <pre>\n# 2, Oost\n- </pre> x\n",
       "<h1>1, &lt;pre&gt;</h1>\n<h1>2, Oost</h1>\n<ul>\n<li>&lt;/pre&gt; x</li>\n</ul>\n"},
      {"<div>\n# 3, West\n", "<p>&lt;div&gt;</p>\n<h1>3, West</h1>\n"},
      {"# a `<b>` \\<i> \\\\<u> <http://x.nl>\n",
       "<h1>a <code>&lt;b&gt;</code> &lt;i&gt; \\&lt;u&gt; &lt;http://x.nl&gt;</h1>\n"},
      {"# a ``<b>` <c>\n- ```\n# <d>\n",
       "<h1>a ``&lt;b&gt;` &lt;c&gt;</h1>\n<ul>\n<li>\n<pre><code></code></pre>\n</li>\n</ul>\n"
       "<h1>&lt;d&gt;</h1>\n"},
  };
  for (const auto& [report, html] : cases) EXPECT_EQ(reportHtml(report), html) << report;
}
