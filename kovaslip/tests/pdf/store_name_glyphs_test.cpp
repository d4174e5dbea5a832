// Store names in Polish, Greek and Cyrillic through a whole run: the packing slip and the
// sticker sheet print them whole, in the bulleted lists too (set in Vera Mono, which lacks most
// of their letters); a name with characters no carried font has prints a replacement mark and
// gets one warning naming the store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "campaign.hpp"
#include "kvtest/command_output.hpp"

using testing::HasSubstr;

namespace {

using kvtest::commandOutput;

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::vector<std::string> textLines(const std::filesystem::path& pdf) {
  std::istringstream in(commandOutput("pdftotext -enc UTF-8 " + quoted(pdf) + " -"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const std::vector<Store> kStores = {
    {"00001", "Łódź Piotrkowska żółć ąę", "maandag"},
    {"00002", "Gdańsk Śródmieście", "dinsdag"},
    {"00003", "Αθήνα Σύνταγμα", "woensdag"},
    {"00004", "Москва Тверская", "donderdag"},
    {"00005", "Київ Хрещатик", "vrijdag"},
    {"00006", "Winkel 東京駅 Noord", "maandag"},
};

TEST(StoreNameGlyphs, EveryLineNamingAStoreHoldsItsWholeName) {
  useBundle();
  Campaign campaign;
  campaign.write(kStores);
  campaign.runJob(true);

  const std::vector<std::string> log = campaign.log();
  std::vector<std::string> warnings;
  std::copy_if(log.begin(), log.end(), std::back_inserter(warnings),
               [](const std::string& line) { return line.rfind("warning: ", 0) == 0; });
  ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(log);
  EXPECT_EQ(
      warnings[0],
      "warning: Store 00006, Winkel 東京駅 Noord: no font of the packing slip and the sticker "
      "sheet has 東 (U+6771), 京 (U+4EAC), 駅 (U+99C5); they print as \u201c\uFFFD\u201d. "
      "Check the spelling of the store name.");
  for (const std::string& line : log)
    EXPECT_EQ(line.rfind("error: ", 0), std::string::npos) << line;

  for (const auto& pdf : {campaign.slip(), campaign.sheet()}) {
    SCOPED_TRACE(pdf.filename().string());
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_THAT(commandOutput("qpdf --check " + quoted(pdf)),
                HasSubstr("No syntax or stream encoding errors"));
    const std::vector<std::string> lines = textLines(pdf);
    for (const Store& store : kStores) {
      int naming = 0;
      for (const std::string& line : lines) {
        if (line.find(store.number) == std::string::npos) continue;
        ++naming;
        EXPECT_THAT(line, HasSubstr(store.number + ", " + store.name));
      }
      // The sticker prints the name apart from the number.
      if (pdf == campaign.sheet()) {
        EXPECT_THAT(commandOutput("pdftotext -enc UTF-8 " + quoted(pdf) + " - | tr '\\n' ' '"),
                    HasSubstr(store.name));
      } else {
        // A heading and a line in each summary list that lists the store.
        EXPECT_GE(naming, 2) << store.number;
      }
    }
    // The letters Vera Mono and Liberation Sans lack come from the carried fonts.
    EXPECT_THAT(commandOutput("pdffonts " + quoted(pdf)), HasSubstr("+DejaVuSans"));
  }
  // The bulleted lists hold the names in full.
  const std::vector<std::string> slipLines = textLines(campaign.slip());
  EXPECT_THAT(slipLines, testing::Contains(HasSubstr("\u2022 00003, Αθήνα Σύνταγμα")));
  EXPECT_THAT(slipLines, testing::Contains(HasSubstr("\u2022 00001, Łódź Piotrkowska żółć ąę")));
  ASSERT_EQ(commandOutput("pdftoppm -png -r 100 -f 1 -l 1 " + quoted(campaign.slip()) + " " +
                          quoted(std::filesystem::current_path() / "store_name_glyphs_slip")),
            "");
  ASSERT_EQ(commandOutput("pdftoppm -png -r 100 -f 1 -l 1 " + quoted(campaign.sheet()) + " " +
                          quoted(std::filesystem::current_path() / "store_name_glyphs_sheet")),
            "");
}

TEST(StoreNameGlyphs, TheWarningIsInThePagesLanguage) {
  useBundle();
  Campaign campaign;
  campaign.write({kStores.back()});
  campaign.runJob(false, true);
  EXPECT_THAT(campaign.log(),
              testing::Contains("warning: Filiaal 00006, Winkel 東京駅 Noord: geen lettertype van "
                                "de pakbon en het stickervel heeft 東 (U+6771), 京 (U+4EAC), 駅 "
                                "(U+99C5); ze worden gedrukt als \u201c\uFFFD\u201d. Controleer de "
                                "spelling van de filiaalnaam."));
}

}  // namespace
