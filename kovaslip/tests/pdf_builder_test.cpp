#include "kovaslip/pdf_builder.hpp"

#include <gtest/gtest.h>

#include "kovaslip/store_sticker_items.hpp"
#include "kvtest/temp_dir.hpp"

namespace {

// The sticker data file of a run, read back as the job reads it, with the job's items (or,
// without a colour item, a plain one).
struct StickerData {
  kvtest::TempDir dir{"sticker_data"};
  SpreadsheetProvider sheet;
  StickerItemsProvider items;

  explicit StickerData(const std::vector<std::string>& rows, bool colourItem = true) {
    std::string text = "filiaalnummer\tfiliaalnaam\trit\tweek\tjaar";
    for (const auto& row : rows) text += "\n" + row;
    sheet.setSpreadsheet(dir.write("stickers_c.tsv", text));
    sheet.setSheet("Sheet1");
    sheet.setHeaderRow("filiaalnummer,filiaalnaam,rit,week,jaar");
    sheet.setSkipRows(0);
    if (colourItem) {
      addStoreStickerItems(items, {{"VRIJDAG", "FF0000"}});
    } else {
      items.addItem(StickerItemModel("filiaalnaam"));
    }
  }
};

TEST(StickerTextBuilder, JoinsTheItemsIntoParagraphsOfPlainText) {
  struct Case {
    const char* name;
    std::string row;
    std::string text;
  };
  const Case cases[] = {
      {"number and name, route, week and year", "00012\tNoord\tvrijdag\t12\t2025",
       "<p>00012, Noord</p><p>vrijdag</p><p>12, 2025</p>"},
      {"markup characters of a name print as they are", "00013\tC&A <Outlet>\tvrijdag\t12\t2025",
       "<p>00013, C&amp;A &lt;Outlet&gt;</p><p>vrijdag</p><p>12, 2025</p>"},
      {"an empty name joins the number's line to the route", "00014\t\tvrijdag\t12\t2025",
       "<p>00014, vrijdag</p><p>12, 2025</p>"},
      {"an empty number loses the leading comma", "\tZuid\tvrijdag\t12\t2025",
       "<p>Zuid</p><p>vrijdag</p><p>12, 2025</p>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StickerData data({c.row});
    EXPECT_EQ(StickerTextBuilder(data.sheet, data.items).build(1), c.text);
  }
}

TEST(StickerColorBuilder, TheRouteColourOrBlackOrTheDefaultGreen) {
  StickerData data({"1\tA\tVrijdag\t12\t2025", "2\tB\tzondag\t12\t2025"});
  const StickerColorBuilder colours(data.sheet, data.items);
  EXPECT_EQ(colours.build(1), "rgba(255,0,0,1.0)");
  EXPECT_EQ(colours.build(2), "rgba(0,0,0,1.0)");
  StickerData plain({"1\tA\tVrijdag\t12\t2025"}, false);
  EXPECT_EQ(StickerColorBuilder(plain.sheet, plain.items).build(1), "rgba(76,175,80,0.196078)");
}

}  // namespace

#include <stdexcept>

#include "kovaslip/pdf_staging.hpp"
#include "pkg_core/file_extension.hpp"
#include "pkg_simple_runner/simple_runner_text.hpp"

namespace {

// A failed play is told with the PDF the user knows: not the scratch files, nor the engine call.
TEST(PdfStaging, FailureTextNamesTheFinalFile) {
  const PdfStaging files{"/c/duvivedor_a.pdf", "/c/.duvivedor_a.pdf.7.1"};
  struct Case {
    std::string thrown;
    std::string told;
  };
  const Case cases[] = {
      {"PDF_end_document: Cannot write PDF file '/c/.duvivedor_a.pdf.7.1'",
       "Cannot write PDF file '/c/duvivedor_a.pdf'"},
      {"Cannot write /c/.duvivedor_a.pdf.7.1: No space left on device",
       "Cannot write /c/duvivedor_a.pdf: No space left on device"},
      {"Markup is not well-formed", "Markup is not well-formed"},
      {"PDF file: not a call name", "PDF file: not a call name"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(files.failureText(std::make_exception_ptr(std::runtime_error(c.thrown)),
                                SimpleRunnerTextEn::instance()),
              c.told);
  }
}

// A failed write is said in the page's language, with the final file and what to do; the
// system's English words do not reach a Dutch page.
TEST(PdfStaging, AFailedWriteIsSaidInThePagesLanguage) {
  const PdfStaging files{"/c/duvivedor_a.pdf", "/c/.duvivedor_a.pdf.7.1"};
  const auto full = std::make_exception_ptr(FileExtension::FileAccessError(
      "Cannot write", files.temporary, std::make_error_code(std::errc::no_space_on_device)));
  const std::string nl = files.failureText(full, SimpleRunnerTextNl::instance());
  EXPECT_EQ(nl,
            "kan /c/duvivedor_a.pdf niet schrijven: de schijf is vol. Maak ruimte op de schijf. "
            "Start daarna opnieuw.");
  // The advice fits the cause: a folder where the PDF goes is removed or renamed, no disk space
  // freed.
  const auto folder = std::make_exception_ptr(FileExtension::FileAccessError(
      "Cannot write", files.finalFile, std::make_error_code(std::errc::is_a_directory)));
  EXPECT_EQ(files.failureText(folder, SimpleRunnerTextEn::instance()),
            "cannot write /c/duvivedor_a.pdf: it is a folder. Remove or rename the folder that "
            "stands in its place. Then start again.");
  EXPECT_EQ(files.failureText(folder, SimpleRunnerTextNl::instance()),
            "kan /c/duvivedor_a.pdf niet schrijven: het is een map. Verwijder de map die op die "
            "plaats staat of geef ze een andere naam. Start daarna opnieuw.");
  const std::string en = files.failureText(full, SimpleRunnerTextEn::instance());
  EXPECT_NE(en.find("/c/duvivedor_a.pdf: "), std::string::npos) << en;
  EXPECT_EQ(en.find(".7.1"), std::string::npos) << en;
  // A reason of our own is kept as it is.
  const auto link = std::make_exception_ptr(
      FileExtension::FileAccessError("Cannot write", "/c/duvivedor_a.pdf",
                                     std::make_error_code(std::errc::too_many_symbolic_link_levels),
                                     "/c/.duvivedor_a.pdf.7.1 is a symbolic link"));
  EXPECT_NE(files.failureText(link, SimpleRunnerTextNl::instance())
                .find("/c/.duvivedor_a.pdf.7.1 is a symbolic link"),
            std::string::npos);
}

}  // namespace
