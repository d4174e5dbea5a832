#include <gtest/gtest.h>

#include "kovaslip/kova_duvivedor_text_en.hpp"
#include "kovaslip/kova_duvivedor_text_nl.hpp"
#include "kovaslip/kova_duvivedor_worker.hpp"
#include "kvtest/temp_dir.hpp"

namespace {

// An export: labels, header rows 1 to 5, then store rows.
std::string exportTsv(const std::string& flag, const std::string& formaat, const std::string& info,
                      const std::string& lot, const std::vector<std::string>& rows) {
  std::string text = "Filiaalspecifiek:\t" + flag + "\t\t\t\t\t\tposter\tend\n" +
                     "Formaat:\t" + formaat + "\t\t\t\t\t\tA2\tend\n" + "Info:\t" + info +
                     "\t\t\t\t\t\tart1\tend\n" + "Lot:\t" + lot + "\t\t\t\t\t\t\tend\n" +
                     "nr\tnaam\t\t\t\tvolgorde\trit\t\tend\n";
  for (const auto& row : rows) text += row + "\n";
  return text;
}

struct JobRun {
  kvtest::TempDir dir{"kovaslip"};
  std::shared_ptr<WorkerMessageQueue> queue = std::make_shared<WorkerMessageQueue>();
  std::optional<std::filesystem::path> verdeling;
  std::optional<std::string> sheet;
  std::optional<std::filesystem::path> ritten;
  std::string fontReport;
  KovaDuvivedorWorker::StickerSheet stickerSheet;
  bool dutch = false;

  std::filesystem::path root() const { return dir / "Campagne12"; }
  std::filesystem::path base() const { return root() / "duvivedor_campagne12.md"; }

  void run() {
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
    worker.fontCheck = [this] { return fontReport; };
    worker.pdfWriter = nullptr;
    worker.stickerSheet = stickerSheet;
    worker.run();
  }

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
    for (const auto& m : queue->takeAll()) {
      if (auto* text = std::get_if<std::string>(&m)) out.push_back(*text);
      if (auto* log = std::get_if<VXLogInfo>(&m)) out.push_back(log->message());
      if (auto* crumb = std::get_if<BreadCrumb>(&m)) out.push_back("crumb:" + crumb->words);
    }
    return out;
  }
};

TEST(KovaDuvivedorWorker, MergesExportsDistributionAndRouteListIntoTheReport) {
  JobRun r;
  r.dir.write("Campagne12/a/order1.xml", "");
  r.dir.write("Campagne12/a/order1.tsv",
              exportTsv(" Ja ", "A3", "12_2025, one", "",
                        {"00012\tNoord\t\t\t\t05_0001\tdinsdag\t\tend",
                         "00007\tZuid\t\t\t\t01_0000\tvrijdag\t\tend"}));
  r.dir.write("Campagne12/b/order2.XML", "");
  r.dir.write("Campagne12/b/order2.tsv",
              exportTsv("nee", "A2", "12_2025, two", "L9",
                        {"00012\tAnders\t\t\t\t99_9999\tzondag\t3\tend"}));
  r.dir.write("Campagne12/.hidden/order3.xml", "");
  r.verdeling = r.dir.write("verdeling.tsv",
                            "x\tposter\tflyer\n"
                            "x\tA\tB\n"
                            "12-Noord\t2\t0\n"
                            "77-Oost\t1\tabc\n"
                            "geen-nummer\t5\t5\n");
  r.sheet = "Sheet1";
  r.ritten = r.dir.write("ritten.tsv", "Filiaalnummer\tFiliaalnaam\tRit\n7\tZuid\tvrijdag\n");
  r.run();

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
  EXPECT_EQ(html.rfind("<html><body><h1>Vestigingen niet in rittenlijst</h1>", 0), 0u) << html;
  EXPECT_NE(html.find("</body></html>"), std::string::npos);
  EXPECT_EQ(kvtest::readFile(r.root() / "stickers_campagne12.tsv"),
            "filiaalnummer\tfiliaalnaam\trit\tweek\tjaar\n"
            "00077\tOost\t\t12\t2025\n"
            "00007\tZuid\tvrijdag\t12\t2025\n"
            "00012\tNoord\tdinsdag\t12\t2025");

  const auto root = r.root().string();
  const std::vector<std::string> expected = {
      "Selected project root folder: " + root,
      "Delivery list: " + r.ritten->string(),
      "Selected package distribution: " + r.verdeling->string() + " (Sheet1)",
      "Output file: duvivedor_campagne12.md",
      ".",
      "crumb:Validate",
      "crumb:Processing",
      root + "/a/order1.tsv",
      "\u2022 Filiaalspecifiek: Yes",
      "\u2022 Formaat: A3",
      root + "/b/order2.tsv",
      "\u2022 Filiaalspecifiek: No",
      "\u2022 Formaat: A2",
      "crumb:Writing...",
      ".",
      "Output file: " + root + "/duvivedor_campagne12.md",
      "Output file: " + root + "/duvivedor_campagne12.html",
      "Output file: " + root + "/stickers_campagne12.tsv",
  };
  EXPECT_EQ(r.messages(), expected);
}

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
    int headerRowIndex = 99;
    std::vector<StickerItemModel> items;
    r.stickerSheet = [&](SpreadsheetProvider& sheet, StickerItemsProvider& itemsProvider,
                         PageLayoutProvider& layout) {
      columns = sheet.columns();
      headerRowIndex = sheet.headerRowIndex();
      items = itemsProvider.items();
      EXPECT_EQ(layout.rows(), 8);
      return std::string("sheet.pdf");
    };
    r.run();
    EXPECT_EQ(columns, c.columns) << c.info;
    EXPECT_EQ(headerRowIndex, c.headerRowIndex) << c.info;
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].toString(),
              R"({"column":"filiaalnummer","eol":false,"comma":true,"space":false,"color":false,)"
              R"("prefix":"","suffix":"","colors":{}})");
    EXPECT_EQ(items[2].colors, (std::map<std::string, std::string>{{"VRIJDAG", "FF0000"}}))
        << items[2].toString();
  }
}

TEST(KovaDuvivedorWorker, FailuresEndTheRun) {
  {
    JobRun r;
    r.fontReport = "Font not found: Arial.ttf\n";
    EXPECT_EQ(r.error(), "Font not found: Arial.ttf\n");
    EXPECT_TRUE(r.messages().empty());
  }
  {
    JobRun r;
    r.dutch = true;
    r.dir.write("Campagne12/a/x.xml", "");
    r.dir.write("Campagne12/a/x.tsv", exportTsv("x", "A3", "1_2025, a", "", {}));
    r.dir.write("Campagne12/b/y.XML", "");
    EXPECT_EQ(r.error(), "Fout");
    const auto messages = r.messages();
    EXPECT_EQ(messages.back(), "Ontbrekend 'tsv' bestand voor: " + r.root().string() + "/b/y.xml");
    EXPECT_EQ(messages.front(), "Project basis folder:: " + r.root().string());
  }
  {
    JobRun r;
    r.dir.write("Campagne12/__MACOSX/x.xml", "");
    EXPECT_EQ(r.error(), "Nothing to do, no *.tsv files found...");
  }
  {
    JobRun r;
    r.dir.write("Campagne12/a.xml", "");
    r.dir.write("Campagne12/a.tsv", exportTsv("x", "A3", "1_2025, a", "", {}));
    r.dir.write("Campagne12/b.xml", "");
    r.dir.write("Campagne12/b.tsv", exportTsv("x", "A3", "2_2025, a", "", {}));
    EXPECT_EQ(r.error(), "Different order info's encountered: (1_2025, a) and (2_2025, a).");
  }
  {
    JobRun r;
    r.dir.write("Campagne12/a.xml", "");
    r.dir.write("Campagne12/a.tsv", "Filiaalspecifiek:\tx\nFormaat:\tA\nInfo\tx\nLot:\t\n");
    EXPECT_EQ(r.error(), "'Info:' string not found on row 3, column 1");
  }
  {
    JobRun r;
    r.dir.write("Campagne12/a.xml", "");
    r.dir.write("Campagne12/a.tsv", exportTsv("x", "A3", "1_2025, a", "", {}));
    r.verdeling = r.dir.write("verdeling.xls", "");
    r.sheet = "Sheet1";
    EXPECT_EQ(r.error(), "Unhandled format '.xls'.");
    EXPECT_FALSE(std::filesystem::exists(r.root() / "duvivedor_campagne12.md"));
  }
}

}  // namespace
