// The sticker sheet of a whole run: the job's own sticker step, the application's tree and our
// PDF engine from the bundle, checked with qpdf and poppler.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "campaign.hpp"
#include "kova_stack_generator/aflever_volgorde.hpp"
#include "kvtest/command_output.hpp"
#include "kvtest/temp_dir.hpp"
#include "pkg_colors/color_conversions.hpp"

using testing::HasSubstr;

namespace {

// No hidden sibling of the engine's (".<name>.<pid>.<number>") stays beside `file`.
bool noTemporaryLeft(const std::filesystem::path& file) {
  const std::string prefix = "." + file.filename().string() + ".";
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) return false;
  }
  return true;
}

using kvtest::commandOutput;

std::string quote(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// One pixel of a PPM file as "RRGGBB".
std::string pixel(const std::filesystem::path& ppm, int x, int y) {
  std::ifstream in(ppm, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, max = 0;
  in >> magic >> width >> height >> max;
  in.get();
  in.seekg(static_cast<std::streamoff>((y * width + x) * 3), std::ios::cur);
  unsigned char rgb[3] = {0, 0, 0};
  in.read(reinterpret_cast<char*>(rgb), 3);
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
  return text;
}

std::string squeezed(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool space = c == ' ' || c == '\n' || c == '\f';
    if (space && (out.empty() || out.back() == ' ')) continue;
    out += space ? ' ' : c;
  }
  return out;
}

TEST(StickerSheetPdf, EveryStoreGetsAFramedStickerInItsRouteColour) {
  useBundle();
  Campaign campaign;
  std::vector<Store> stores;
  const std::string longName =
      "Groot Warenhuis aan de Oude Haven met een heel lange naam die over meerdere regels van de "
      "sticker loopt en nog verder gaat tot het einde, ja";
  ASSERT_EQ(longName.size(), 140u);
  const std::vector<std::string> special = {"C&A <Outlet>", "Caf\u00e9 Z\u00fcrich > Noord",
                                            longName, "Bakker & Zn"};
  const std::vector<std::string> routes = {"vrijdag", "dinsdag", "maandag"};
  for (int i = 0; i < 34; ++i) {
    char number[16];
    std::snprintf(number, sizeof number, "%05d", 100 + i);
    const std::string name =
        i < 4 ? special[static_cast<std::size_t>(i)] : "Filiaal " + std::to_string(i);
    stores.push_back({number, name, routes[static_cast<std::size_t>(i) % routes.size()]});
  }
  campaign.write(stores);
  // A sheet of an earlier run is replaced.
  campaign.dir.write("Campagne12/stickers_campagne12.pdf", "earlier");

  campaign.runJob();

  const auto log = campaign.log();
  EXPECT_THAT(log, testing::Contains("info: Output file: " + campaign.sheet().string()));
  for (const auto& line : log) EXPECT_EQ(line.rfind("error", 0), std::string::npos) << line;
  ASSERT_TRUE(std::filesystem::exists(campaign.sheet()));
  EXPECT_TRUE(noTemporaryLeft(campaign.sheet()));

  // Kept in the build folder for a person to look at.
  std::filesystem::copy_file(campaign.sheet(),
                             std::filesystem::current_path() / "sticker_sheet.pdf",
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_THAT(commandOutput("qpdf --check " + quote(campaign.sheet())),
              HasSubstr("No syntax or stream encoding errors"));
  EXPECT_THAT(commandOutput("pdfinfo " + quote(campaign.sheet())), HasSubstr("Pages:           3"));
  // Both fonts embedded as subsets: every row's "emb" and "sub" columns read yes.
  const std::string fonts = commandOutput("pdffonts " + quote(campaign.sheet()));
  EXPECT_THAT(fonts, HasSubstr("LiberationSans"));
  std::istringstream rows(fonts);
  std::string row;
  int fontRows = 0;
  while (std::getline(rows, row)) {
    if (row.find('+') == std::string::npos) continue;
    ++fontRows;
    EXPECT_THAT(row, HasSubstr("yes yes")) << row;
  }
  EXPECT_GE(fontRows, 1);

  const std::string text =
      squeezed(commandOutput("pdftotext -layout -enc UTF-8 " + quote(campaign.sheet()) + " -"));
  const std::string plain =
      squeezed(commandOutput("pdftotext -enc UTF-8 " + quote(campaign.sheet()) + " -"));
  for (const auto& store : stores) {
    EXPECT_THAT(plain, HasSubstr(store.number + ",")) << store.number;
    EXPECT_THAT(plain, HasSubstr(store.name)) << store.name;
  }
  EXPECT_THAT(plain, HasSubstr("12, 2025"));
  EXPECT_THAT(text, testing::Not(HasSubstr("&amp;")));

  // At 72 dpi one millimetre is 2.83 pixels. The first sticker's frame starts at 5 mm; its
  // 5 mm border lies inside it, in the colour of its route.
  ASSERT_EQ(commandOutput("pdftoppm -r 72 -f 1 -l 1 " + quote(campaign.sheet()) + " " +
                          quote(campaign.dir / "page")),
            "");
  const auto ppm = campaign.dir / "page-1.ppm";
  const std::string red = vx::CMYK2RGB(AfleverVolgorde::colorForDag("vrijdag")).toHex();
  const std::string second = vx::CMYK2RGB(AfleverVolgorde::colorForDag("dinsdag")).toHex();
  const auto mm = [](double v) { return static_cast<int>(v * 72 / 25.4); };
  EXPECT_EQ(pixel(ppm, mm(7.5), mm(20)), red);        // left border of the first sticker
  EXPECT_EQ(pixel(ppm, mm(50), mm(7.5)), red);        // its top border
  EXPECT_EQ(pixel(ppm, mm(12), mm(12)), "FFFFFF");    // inside the border
  EXPECT_EQ(pixel(ppm, mm(2.5), mm(2.5)), "FFFFFF");  // the page margin
  EXPECT_EQ(pixel(ppm, mm(110), mm(20)), second);     // left border of the second sticker
  EXPECT_EQ(pixel(ppm, mm(105), mm(20)), "FFFFFF");   // the gap between them
}

TEST(StickerSheetPdf, AFailedSheetIsAnErrorInTheLogAndIsNotAnnounced) {
  useBundle();
  Campaign campaign;
  campaign.write({{"00001", "Noord", "vrijdag"}});
  // Something that is no file stands where the sheet goes, so the sheet cannot take its place.
  campaign.dir.write("Campagne12/stickers_campagne12.pdf/keep", "earlier");

  campaign.runJob();

  const auto log = campaign.log();
  EXPECT_THAT(log,
              testing::Not(testing::Contains("info: Output file: " + campaign.sheet().string())));
  EXPECT_THAT(log, testing::Contains(HasSubstr("error: The sticker sheet was not written: ")));
  EXPECT_EQ(kvtest::readFile(campaign.root() / "stickers_campagne12.pdf" / "keep"), "earlier");
  EXPECT_TRUE(noTemporaryLeft(campaign.sheet()));
  EXPECT_TRUE(std::filesystem::exists(campaign.root() / "stickers_campagne12.tsv"));
}

// A store whose name takes two lines fills the sticker with four; the accents of its capitals
// stay inside the border: no word box leaves the inner box and no ink lies on the border.
TEST(StickerSheetPdf, FourLinesWithAccentedCapitalsStayInsideTheBorder) {
  useBundle();
  Campaign campaign;
  campaign.write(
      {{"00001", "\u00c9COLE \u00c9L\u00c9MENTAIRE \u00c9TOILE DU NORD \u00c9T\u00c9", "vrijdag"}});
  campaign.runJob();
  ASSERT_TRUE(std::filesystem::exists(campaign.sheet()));
  std::filesystem::copy_file(campaign.sheet(),
                             std::filesystem::current_path() / "sticker_four_lines.pdf",
                             std::filesystem::copy_options::overwrite_existing);

  // Word boxes reach the font's ascender, above the accents of its capitals.
  const std::string boxes =
      commandOutput("pdftotext -bbox -enc UTF-8 " + quote(campaign.sheet()) + " -");
  const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  const double pt = 72 / 25.4;
  std::set<long> lines;
  int words = 0;
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word);
       it != std::sregex_iterator(); ++it) {
    const auto& m = *it;
    ++words;
    lines.insert(std::lround(std::stod(m[2])));
    EXPECT_GE(std::stod(m[1]), 10 * pt) << m[5];
    EXPECT_LE(std::stod(m[3]), (5 + 97.5 - 5) * pt) << m[5];
    EXPECT_GE(std::stod(m[2]), 10 * pt) << m[5];
    EXPECT_LE(std::stod(m[4]), (5 + 31.5 - 5) * pt) << m[5];
  }
  EXPECT_GE(words, 8) << boxes;
  EXPECT_EQ(lines.size(), 4u) << boxes;
  EXPECT_THAT(squeezed(commandOutput("pdftotext -enc UTF-8 " + quote(campaign.sheet()) + " -")),
              HasSubstr("\u00c9TOILE"));

  // At 300 dpi: the top border band of the sticker holds its colour only.
  ASSERT_EQ(commandOutput("pdftoppm -r 300 -f 1 -l 1 -x 0 -y 0 -W 1300 -H 500 " +
                          quote(campaign.sheet()) + " " + quote(campaign.dir / "top")),
            "");
  ASSERT_EQ(commandOutput("pdftoppm -png -r 150 -f 1 -l 1 " + quote(campaign.sheet()) + " " +
                          quote(std::filesystem::current_path() / "sticker_four_lines")),
            "");
  const auto ppm = campaign.dir / "top-1.ppm";
  const std::string red = vx::CMYK2RGB(AfleverVolgorde::colorForDag("vrijdag")).toHex();
  const auto px = [](double mm) { return static_cast<int>(mm * 300 / 25.4); };
  int foreign = 0;
  for (int y = px(5.3); y <= px(9.7); y += 2) {
    for (int x = px(5.3); x <= px(102.2); x += 2) foreign += pixel(ppm, x, y) != red;
  }
  EXPECT_EQ(foreign, 0) << "pixels of another colour on the top border";
}

}  // namespace
