/*
 * Checks how delivery list rows become entries, which messages a failed read gives, and how a
 * route text leads to a day number and colour. The reader tests write small tab-separated files to
 * a temporary folder and read them back, while the last test calls the entry type directly.
 */
#include "kova_stack_generator/rittenlijst_reader.hpp"

#include <gtest/gtest.h>

#include "kvtest/temp_dir.hpp"

namespace {

std::string errorOf(const RittenlijstReader& reader) {
  try {
    reader.read();
  } catch (const std::exception& e) {
    return e.what();
  }
  // Returned when nothing was thrown, so a read that wrongly succeeds shows up as a plain text
  // mismatch.
  return "no error";
}

TEST(RittenlijstReader, ReadsEntriesWithKeysAndSpecialStores) {
  kvtest::TempDir dir;
  // The columns are in another order than the reader lists them, so cells must be found by header
  // and not by position.
  const auto file = dir.write("ritten.tsv",
                              "Rit\tFiliaalnaam\tFiliaalnummer\n"
                              "Rit 3 DINSDAG ochtend\tA\t12\n"
                              "vrijdag\tB\t975\n"
                              "\t\t\n"
                              "maandag\tC\t590.0\n");
  const auto entries =
      RittenlijstReader(file, KovaStackGeneratorTextEn::instance(), SimpleRunnerTextEn::instance())
          .read();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0], (AfleverVolgorde{"0000", "00012", "Rit 3 DINSDAG ochtend", "05_0000"}));
  // Store 975 gets Woensdag although its row says vrijdag, and the sort key follows the replaced
  // route: 06, not 01.
  EXPECT_EQ(entries[1], (AfleverVolgorde{"0001", "00975", "Woensdag", "06_0001"}));
  // The blank row still takes index 0002, which is why the row after it ends in 0003.
  EXPECT_EQ(entries[2], (AfleverVolgorde{"0002", "00000", "", "00_0002"}));
  EXPECT_EQ(entries[3], (AfleverVolgorde{"0003", "00590", "Woensdag", "06_0003"}));
}

TEST(RittenlijstReader, NoFileGivesNoEntriesAndFailuresNameTheInput) {
  kvtest::TempDir dir;
  EXPECT_TRUE(RittenlijstReader(std::nullopt, KovaStackGeneratorTextEn::instance(),
                                SimpleRunnerTextEn::instance())
                  .read()
                  .empty());
  EXPECT_EQ(errorOf(RittenlijstReader(dir / "gone.tsv", KovaStackGeneratorTextNl::instance(),
                                      SimpleRunnerTextNl::instance())),
            "Error: bestand niet gevonden: (Rittenlijst).");
  // Header names are matched by case: the lowercase filiaalnummer counts as missing, next to the
  // absent Rit.
  const auto lower = dir.write("lower.tsv", "filiaalnummer\tFiliaalnaam\n1\tA\n");
  EXPECT_EQ(errorOf(RittenlijstReader(lower, KovaStackGeneratorTextEn::instance(),
                                      SimpleRunnerTextEn::instance())),
            "Missing Delivery list headers: {Filiaalnummer, Rit}");
}

TEST(AfleverVolgorde, DayNumbersAndColours) {
  struct Case {
    std::string route;
    std::string day;
    vx::CMYK colour;
  };
  // Day names match in either case and inside longer text. Without a day the number is 00, yet an
  // empty route has a colour of its own.
  const std::vector<Case> cases = {
      {"Vrijdag", "01", {0, 1, 1, 0}},         {"zaterdag reserve", "02", {0, 0.3, 0, 0}},
      {"zondag", "03", {0, 0, 0.3, 0}},        {"Maandag", "04", {1, 1, 0, 0}},
      {"DINSDAG", "05", {0, 0, 1, 0}},         {"woensdag", "06", {1, 0, 1, 0}},
      {"donderdag", "07", {0, 0.3, 0.3, 0.3}}, {"reserve", "00", {0, 1, 0, 0}},
      {"Noodpakket", "00", {0, 1, 0, 0}},      {"", "00", {1, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AfleverVolgorde::dagNummer(c.route), c.day) << c.route;
    EXPECT_EQ(AfleverVolgorde::colorForDag(c.route), c.colour) << c.route;
  }
  // Indexes are padded to four digits but not cut, so a five-digit one stays whole.
  EXPECT_EQ(AfleverVolgorde::fromRow(12345, {"1"}, {"Filiaalnummer"}).index, "12345");
}

}  // namespace
