// The program as a user meets it: the bundle started with a fresh home folder, the three inputs
// chosen through the form (the desktop's chooser answered by the file chooser's test seam), Start
// pressed with the pointer, the outputs checked with qpdf and poppler; then a second start that
// restores the form from its state file.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bundle_session.hpp"
#include "kvtest/libreoffice.hpp"
#include "kvtest/temp_dir.hpp"

namespace fs = std::filesystem;
using namespace kve2e;

namespace {

struct FormRun : BundleTest {};

// Store names that trouble text handling: an apostrophe, an ampersand, a slash, accents.
const std::vector<std::pair<std::string, std::string>> kStores = {
    {"00012", "Caf\u00e9 \u2019t Hoekje & Zn"},
    {"00007", "Zuid/West (Noord)"},
    {"00031", "\u00d6lm\u00fchle Stra\u00dfe"},
};

TEST_F(FormRun, ChoosesTheInputsRunsAndRestoresTheForm) {
  // The campaign: two order exports, a distribution sheet made by LibreOffice, a route list.
  const fs::path root = dir / "Campagne12";
  const std::string header =
      "Filiaalspecifiek:\tja\t\t\t\t\t\tposter\tend\nFormaat:\tA3\t\t\t\t\t\tA2\tend\n"
      "Info:\t12_2025, een\t\t\t\t\t\tart1\tend\nLot:\t\t\t\t\t\t\t\tend\n"
      "nr\tnaam\t\t\t\tvolgorde\trit\t\tend\n";
  dir.write("Campagne12/week12/order1.xml", "");
  dir.write("Campagne12/week12/order1.tsv",
            header + "00012\t" + kStores[0].second + "\t\t\t\t05_0001\tdinsdag\t2\tend\n" +
                "00007\t" + kStores[1].second + "\t\t\t\t01_0000\tvrijdag\t1\tend\n");
  dir.write("Campagne12/week13/order2.xml", "");
  dir.write("Campagne12/week13/order2.tsv",
            header + "00031\t" + kStores[2].second + "\t\t\t\t02_0003\tmaandag\t4\tend\n");
  const fs::path sheets = dir / "sheets";
  fs::create_directories(sheets);
  const fs::path csv =
      dir.write("sheets/verdeling.csv", "x,poster,flyer\nx,A,B\n12-Hoekje,2,0\n31-Olmuhle,1,3\n");
  const fs::path verdeling = kvtest::convertWithLibreOffice(csv, "xlsx", sheets);
  const fs::path ritten =
      dir.write("ritten.tsv",
                "Filiaalnummer\tFiliaalnaam\tRit\n7\tZuid/West (Noord)\tvrijdag\n"
                "12\tHoekje\tdinsdag\n31\tOlmuhle\tmaandag\n");

  const fs::path program = bundleDir / "kovaslip";
  ASSERT_TRUE(fs::exists(program));
  answer({root, verdeling, ritten});
  {
    Bundle app(program, home, answers);
    FormLayout form = waitForForm(app);
    ASSERT_EQ(form.folderButtons.size(), 3u);
    // The window manager was asked for the title and the minimum size.
    auto geometry = shell("xdotool getwindowgeometry --shell " + windowId);
    EXPECT_NE(geometry.text.find("WIDTH=1280"), std::string::npos) << geometry.text;
    EXPECT_NE(geometry.text.find("HEIGHT=720"), std::string::npos) << geometry.text;
    EXPECT_FALSE(startEnabled()) << "nothing chosen yet";

    click(form.folderButtons[0].first, form.folderButtons[0].second);
    ASSERT_TRUE(waitFor([&] { return chooserCalls() == 1 && startEnabled(); }, 30))
        << "the project root makes the form valid";
    click(form.folderButtons[1].first, form.folderButtons[1].second);
    ASSERT_TRUE(waitFor([&] { return chooserCalls() == 2 && !startEnabled(); }, 30))
        << "a distribution file without a sheet";
    // The sheet dropdown sits left of the row's red clear button; its menu opens right under it.
    std::optional<std::pair<int, int>> clear;
    ASSERT_TRUE(waitFor(
        [&] {
          Shot shot(shoot("sheet.png"));
          clear = shot.ok() ? shot.find(Rgb{0xED, 0x2E, 0x1C}, 0, form.folderButtons[1].second - 20,
                                        1280, form.folderButtons[1].second + 20)
                            : std::nullopt;
          return clear.has_value();
        },
        30));
    const int dropdownX = clear->first - 30 - 175;
    ASSERT_TRUE(waitFor(
        [&] {
          click(dropdownX, form.folderButtons[1].second);
          std::this_thread::sleep_for(std::chrono::milliseconds(400));
          click(dropdownX, form.folderButtons[1].second + 50);
          std::this_thread::sleep_for(std::chrono::milliseconds(400));
          return startEnabled();
        },
        30))
        << "choosing the sheet in the menu makes the form valid";
    click(form.folderButtons[2].first, form.folderButtons[2].second);
    ASSERT_TRUE(waitFor([&] { return chooserCalls() == 3; }, 30));

    std::pair<int, int> start;
    ASSERT_TRUE(waitFor([&] { return startEnabled(&start); }, 30));
    click(start.first, start.second);
    const fs::path logFile = root / "duvivedor_campagne12.log";
    ASSERT_TRUE(waitFor([&] { return logComplete(logFile); }, 180))
        << "the run did not end; see " << (home / "bundle.err");
    ASSERT_TRUE(waitFor([&] { return startEnabled(); }, 30)) << "the page is idle again";
    const fs::path shot = buildDir / "kovaslip_e2e_finished.png";
    fs::copy_file(shoot("finished.png"), shot, fs::copy_options::overwrite_existing);

    // Light mode: the page body around the log panel is light, not the bare black view.
    Shot finished(shot);
    ASSERT_TRUE(finished.ok());
    const Rgb body = finished.at(3, 400);
    EXPECT_GT(body.r + body.g + body.b, 600)
        << "page body " << body.r << "," << body.g << "," << body.b;

    // The log panel's lines, as the run wrote them beside the output.
    const std::string log = kvtest::readFile(logFile);
    const fs::path slip = root / "duvivedor_campagne12.pdf";
    const fs::path stickers = root / "stickers_campagne12.pdf";
    EXPECT_NE(log.find(slip.string()), std::string::npos) << log;
    EXPECT_NE(log.find(stickers.string()), std::string::npos) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("Fout"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(root / "duvivedor_campagne12.gui"));

    for (const fs::path& pdf : {slip, stickers}) {
      ASSERT_TRUE(fs::exists(pdf)) << pdf;
      auto check = shell("qpdf --check " + quoted(pdf) + " 2>&1");
      EXPECT_EQ(check.status, 0) << check.text;
    }
    const std::string slipText =
        squeezed(shell("pdftotext -enc UTF-8 " + quoted(slip) + " -").text);
    const std::string stickerText =
        squeezed(shell("pdftotext -enc UTF-8 " + quoted(stickers) + " -").text);
    for (const auto& [number, name] : kStores) {
      EXPECT_NE(slipText.find(name), std::string::npos) << name << " in\n" << slipText;
      EXPECT_NE(stickerText.find(std::to_string(std::stoi(number))), std::string::npos)
          << number << " in\n"
          << stickerText;
    }
    app.stop();
  }

  // A second start: the project root alone brings the rest back from the state file.
  fs::remove(root / "duvivedor_campagne12.log");
  answer({root});
  {
    Bundle app(program, home, answers);
    FormLayout form = waitForForm(app);
    ASSERT_EQ(form.folderButtons.size(), 3u);
    click(form.folderButtons[0].first, form.folderButtons[0].second);
    std::pair<int, int> start;
    ASSERT_TRUE(waitFor([&] { return chooserCalls() == 1 && startEnabled(&start); }, 30));
    click(start.first, start.second);
    const fs::path logFile = root / "duvivedor_campagne12.log";
    ASSERT_TRUE(waitFor([&] { return logComplete(logFile); }, 180));
    const std::string log = kvtest::readFile(logFile);
    EXPECT_NE(log.find(verdeling.string()), std::string::npos) << "distribution restored:\n" << log;
    EXPECT_NE(log.find(ritten.string()), std::string::npos) << "route list restored:\n" << log;
    EXPECT_EQ(chooserCalls(), 1) << "only the project root was chosen";
    app.stop();
  }
}

}  // namespace
