// A choice the form refuses, as a user meets it in the bundle: a project folder whose form state
// is no JSON and a distribution CSV with an unterminated quote. Each puts a red notice naming the
// file on screen (read back by OCR), the selectors keep showing what the form holds, and Start
// then runs on exactly that: the refused folder's state file stays as it was. Last, preferences
// that cannot be read behind the folder button are named the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "bundle_session.hpp"
#include "kvtest/temp_dir.hpp"

namespace fs = std::filesystem;
using namespace kve2e;

namespace {

struct Look {
  const char* name;
  // The stored preferences of the fresh home folder: language and theme.
  const char* preferences;
  // The lead of the notice, without blanks.
  const char* notTakenCompact;
};

std::ostream& operator<<(std::ostream& out, const Look& look) { return out << look.name; }

struct RefusedChoice : BundleTest, ::testing::WithParamInterface<Look> {
  // Waits for the red notice at the top of the window; returns a capture that shows it whole.
  std::optional<fs::path> captureNotice(const std::string& name) {
    std::optional<std::pair<int, int>> red;
    waitFor(
        [&] {
          Shot shot(shoot(name));
          red = shot.ok() ? shot.find(Rgb{0xDC, 0x35, 0x45}, 200, 0, 1080, 200, 10) : std::nullopt;
          return red.has_value();
        },
        30);
    if (!red) return std::nullopt;
    // The notice fades in: it is whole once two captures in a row show it alike.
    std::string previous;
    std::optional<fs::path> steady;
    waitFor(
        [&] {
          const fs::path file = shoot(name);
          const std::string now = noticePixels(file);
          if (!now.empty() && now == previous) steady = file;
          previous = now;
          return steady.has_value();
        },
        30);
    return steady;
  }

  // The pixels of the notice's band at the top of a capture, or nothing when no notice shows.
  static std::string noticePixels(const fs::path& file) {
    Shot shot(file);
    if (!shot.ok() || !shot.find(Rgb{0xDC, 0x35, 0x45}, 200, 0, 1080, 200, 10)) return "";
    std::string pixels;
    for (int y = 0; y < 200; y += 2) {
      for (int x = 200; x < 1080; x += 2) {
        const Rgb c = shot.at(x, y);
        pixels += static_cast<char>(c.r);
        pixels += static_cast<char>(c.g);
        pixels += static_cast<char>(c.b);
      }
    }
    return pixels;
  }

  // The text of the red notice in a capture: the notice alone is read, the same in both themes.
  static std::string noticeText(const fs::path& file) {
    Shot shot(file);
    if (!shot.ok()) return "";
    const Rgb red{0xDC, 0x35, 0x45};
    int x0 = shot.width(), y0 = shot.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < 240; ++y) {
      for (int x = 0; x < 1280; ++x) {
        if (shot.at(x, y).distance(red) > 10) continue;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    }
    if (x1 < 0) return "";
    return compact(readText(file, x0, y0, x1 - x0 + 1, y1 - y0 + 1));
  }

  // What the row of one selector shows at its start, left of where a notice may lie over it.
  std::string rowText(const fs::path& shot, const std::pair<int, int>& button) {
    return compact(readText(shot, 0, button.second - 26, 240, 52));
  }

  // OCR text without blanks: a path broken over lines or read with a blank after "_" still
  // matches.
  static std::string compact(const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c != ' ' && c != '\n' && c != '\t' && c != '\r') out += c;
    }
    return out;
  }

  void keep(const fs::path& shot, const std::string& name) {
    fs::copy_file(shot,
                  buildDir / ("kovaslip_e2e_refused_" + name + "_" + GetParam().name + ".png"),
                  fs::copy_options::overwrite_existing);
  }
};

TEST_P(RefusedChoice, ANoticeNamesTheFileTheSelectorsKeepTheFormsChoiceAndStartRunsOnIt) {
  const Look& look = GetParam();
  dir.write("home/.local/share/kovaslip/preferences.json", look.preferences);
  const std::string header =
      "Filiaalspecifiek:\tja\t\t\t\t\t\tposter\tend\nFormaat:\tA3\t\t\t\t\t\tA2\tend\n"
      "Info:\t12_2025, een\t\t\t\t\t\tart1\tend\nLot:\t\t\t\t\t\t\t\tend\n"
      "nr\tnaam\t\t\t\tvolgorde\trit\t\tend\n";
  const fs::path good = dir / "Zomer";
  dir.write("Zomer/week12/order1.xml", "");
  dir.write("Zomer/week12/order1.tsv", header + "00012\tHoekje\t\t\t\t05_0001\tdinsdag\t2\tend\n");
  const fs::path broken = dir / "Winter";
  dir.write("Winter/week13/order2.xml", "");
  dir.write("Winter/week13/order2.tsv",
            header + "00031\tOlmuhle\t\t\t\t02_0003\tmaandag\t4\tend\n");
  const std::string brokenState =
      "{\n  \"file\": \"/elsewhere/duvivedor_winter.md\",\n  \"projectRoot\": ";
  const fs::path brokenGui = dir.write("Winter/duvivedor_winter.gui", brokenState);
  const fs::path csv = dir.write("verdeling.csv", "x,poster\nx,A\n12-Hoekje,\"2\n31-Olmuhle,1\n");

  answer({good, broken, csv});
  Bundle app(bundleDir / "kovaslip", home, answers);
  FormLayout form = waitForForm(app);
  ASSERT_EQ(form.folderButtons.size(), 3u);
  click(form.folderButtons[0].first, form.folderButtons[0].second);
  ASSERT_TRUE(waitFor([&] { return chooserCalls() == 1 && startEnabled(); }, 30));

  // The folder whose state file is broken: a notice naming that file, the earlier folder kept.
  click(form.folderButtons[0].first, form.folderButtons[0].second);
  ASSERT_TRUE(waitFor([&] { return chooserCalls() == 2; }, 30));
  auto notice = captureNotice("gui-notice.png");
  ASSERT_TRUE(notice) << "no red notice; see " << (home / "bundle.err");
  keep(*notice, "gui");
  const std::string guiNotice = compact(noticeText(*notice));
  EXPECT_NE(guiNotice.find("winter.gui"), std::string::npos) << guiNotice;
  EXPECT_NE(guiNotice.find(look.notTakenCompact), std::string::npos) << guiNotice;
  const std::string rootRow = rowText(*notice, form.folderButtons[0]);
  EXPECT_NE(rootRow.find("Zomer"), std::string::npos) << rootRow;
  EXPECT_EQ(rootRow.find("Winter"), std::string::npos) << rootRow;
  EXPECT_TRUE(startEnabled()) << "the earlier folder still makes the form valid";

  // The distribution file the reader refuses: a notice naming it, no file and no sheet shown.
  click(form.folderButtons[1].first, form.folderButtons[1].second);
  ASSERT_TRUE(waitFor([&] { return chooserCalls() == 3; }, 30));
  // The earlier notice is gone or replaced: wait for one that names the CSV file.
  std::string csvNotice;
  std::optional<fs::path> second;
  ASSERT_TRUE(waitFor(
      [&] {
        second = captureNotice("csv-notice.png");
        csvNotice = second ? compact(noticeText(*second)) : "";
        return csvNotice.find("verdeling.csv") != std::string::npos;
      },
      40))
      << csvNotice;
  keep(*second, "csv");
  EXPECT_NE(csvNotice.find(look.notTakenCompact), std::string::npos) << csvNotice;
  const std::string verdelingRow = compact(readText(*second, 0, form.folderButtons[1].second - 26,
                                                    form.folderButtons[1].first - 30, 52));
  // OCR that reads nothing proves no absence: the text counts only when OCR read the row (the
  // light theme's grey caption often reads as nothing); the missing clear button below is the
  // proof that no file is shown either way.
  if (verdelingRow.size() >= 6) {
    EXPECT_EQ(verdelingRow.find(".csv"), std::string::npos) << verdelingRow;
  }
  Shot shown(*second);
  EXPECT_FALSE(shown.find(Rgb{0xED, 0x2E, 0x1C}, 0, form.folderButtons[1].second - 20, 1280,
                          form.folderButtons[1].second + 20))
      << "a clear button (and so a file) in the distribution row";

  // Start runs on what the form shows: the earlier folder, no distribution.
  std::pair<int, int> start;
  ASSERT_TRUE(waitFor([&] { return startEnabled(&start); }, 30));
  click(start.first, start.second);
  ASSERT_TRUE(waitFor([&] { return logComplete(good / "duvivedor_zomer.log"); }, 180))
      << "the run did not end; see " << (home / "bundle.err");
  EXPECT_EQ(kvtest::readFile(brokenGui), brokenState) << "the refused folder's state file changed";
  EXPECT_FALSE(fs::exists(broken / "duvivedor_winter.log"));
  const std::string state = kvtest::readFile(good / "duvivedor_zomer.gui");
  EXPECT_NE(state.find("\"projectRoot\": \"" + good.string() + "\""), std::string::npos) << state;
  EXPECT_NE(state.find("\"pakketVerdeling\": null"), std::string::npos) << state;
  EXPECT_EQ(state.find("Winter"), std::string::npos) << state;

  // Preferences that cannot be read behind the folder button: no chooser, a notice naming them.
  const fs::path preferences = home / ".local/share/kovaslip/preferences.json";
  fs::remove(preferences);
  fs::create_directories(preferences);
  click(form.folderButtons[0].first, form.folderButtons[0].second);
  std::string preferencesNotice;
  std::optional<fs::path> third;
  ASSERT_TRUE(waitFor(
      [&] {
        third = captureNotice("preferences-notice.png");
        preferencesNotice = third ? compact(noticeText(*third)) : "";
        return preferencesNotice.find("preferences.json") != std::string::npos;
      },
      40))
      << preferencesNotice;
  keep(*third, "preferences");
  EXPECT_EQ(chooserCalls(), 3);
  const std::string rootRow2 = rowText(*third, form.folderButtons[0]);
  EXPECT_NE(rootRow2.find("Zomer"), std::string::npos) << rootRow2;
  EXPECT_TRUE(app.running());
  app.stop();
}

INSTANTIATE_TEST_SUITE_P(
    Looks, RefusedChoice,
    ::testing::Values(
        Look{"english_light", R"({"userlocale": "en_US", "theme.mode": "light"})", "Nottaken:"},
        Look{"dutch_dark", R"({"userlocale": "nl_NL", "theme.mode": "dark"})", "Nietovergenomen:"}),
    [](const ::testing::TestParamInfo<Look>& info) { return std::string(info.param.name); });

}  // namespace
