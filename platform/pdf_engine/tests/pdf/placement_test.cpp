// Where path objects and placed images land, and what the matchboxes of placed objects answer.
#include "engine_test_support.hpp"
#include "media_fixtures.hpp"

namespace engine_test {
namespace {

const Pixel kWhite{255, 255, 255};
const Pixel kBlue{0, 0, 255};

// begin opens a document with one 300 x 300 page and end closes both, so drawing goes between the
// two and the file is read back after end.
class PlacementTest : public EngineTest {
 protected:
  std::filesystem::path begin(const std::string& name) {
    std::filesystem::path pdf = file(name);
    EXPECT_EQ(PDF_begin_document(p, pdf.c_str(), 0, ""), 1);
    PDF_begin_page_ext(p, 300, 300, "");
    return pdf;
  }
  void end() {
    PDF_end_page_ext(p, "");
    PDF_end_document(p, "");
  }
};

// The clipping ellipse of the player: its path starts at its left point and is drawn at its
// centre, which is where it lands.
TEST_F(PlacementTest, AnEllipseStartedAtItsLeftPointAndDrawnAtItsCentreIsCentredThere) {
  std::filesystem::path pdf = begin("ellipse.pdf");
  PDF_save(p);
  // The ellipse's left point is x = 30; with radii 20 and 10 around (50, 260) it covers x 30..70
  // and y 250..270.
  int ellipse = PDF_add_path_point(p, -1, 50 - 20, 260, "ellipse", "radius={20 10}");
  PDF_draw_path(p, ellipse, 50, 260, "clip close");
  PDF_setcolor(p, "fill", "rgb", 0, 0, 1, 0);
  // The fill covers the whole page, so whatever stays white was cut away by the clip.
  PDF_moveto(p, 0, 0);
  PDF_lineto(p, 300, 0);
  PDF_lineto(p, 300, 300);
  PDF_lineto(p, 0, 300);
  PDF_fill(p);
  // Restoring lifts the clip, which would otherwise hide the triangle drawn next.
  PDF_restore(p);
  // A second point of the same path keeps its distance from the first.
  int path = PDF_add_path_point(p, -1, 200, 100, "move", "");
  // Passing the handle back adds to the same path, where -1 starts a new one. Drawn at its own
  // first point, the triangle keeps its corners (200, 100), (250, 100) and (250, 150).
  PDF_add_path_point(p, path, 250, 100, "line", "");
  PDF_add_path_point(p, path, 250, 150, "line", "close");
  PDF_draw_path(p, path, 200, 100, "fill fillcolor={rgb 0 0 1}");
  end();
  Raster raster = Raster::render(pdf);
  EXPECT_TRUE(near(raster.at(50, 260), kBlue));
  // 16 points right of the centre is still inside the radius of 20. The next probe, 25 points out,
  // would turn blue if the ellipse were centred 20 points too far right.
  EXPECT_TRUE(near(raster.at(66, 260), kBlue));
  EXPECT_TRUE(near(raster.at(75, 260), kWhite));
  EXPECT_TRUE(near(raster.at(50, 275), kWhite));
  EXPECT_TRUE(near(raster.at(80, 520 - 300 + 40), kWhite));
  // The slanted edge runs along y = x - 100: at x = 240 the triangle reaches up to 140, so 110 is
  // inside, while at x = 210 it ends at 110 and 140 is outside.
  EXPECT_TRUE(near(raster.at(240, 110), kBlue));
  EXPECT_TRUE(near(raster.at(210, 140), kWhite));
}

TEST_F(PlacementTest, APlacedImageIsAMatchboxThatTheInfoQueriesAnswer) {
  writePng(file("logo.png"), 40, 20, [](int, int) { return Rgba{0, 0, 255, 255}; });
  PDF_set_option(p, ("searchpath={{" + dir_.path().string() + "}}").c_str());
  std::filesystem::path pdf = begin("matchbox.pdf");
  int image = PDF_load_image(p, "auto", "logo.png", 0, "");
  // The 40 x 20 image grows by 2.5 to fill the box exactly, so its matchbox spans x 10..110 and y
  // 20..70.
  PDF_fit_image(p, image, 10, 20, "boxsize={100 50} fitmethod=meet matchbox={name={logo}}");
  // Without a box the image keeps its own size, hence the width of 40 asked for below.
  PDF_fit_image(p, image, 150, 150, "matchbox={name=logo}");
  // The wildcard counts names, not placements: two images share one name, so it answers 1, while
  // asking for the name itself answers 2.
  EXPECT_EQ(PDF_info_matchbox(p, "*", 0, 0, "count"), 1);
  EXPECT_EQ(PDF_get_string(p, static_cast<int>(PDF_info_matchbox(p, "*", 0, 1, "name")), ""),
            std::string("logo"));
  EXPECT_EQ(PDF_info_matchbox(p, "logo", 0, 0, "count"), 2);
  EXPECT_EQ(PDF_info_matchbox(p, "logo", 0, 1, "exists"), 1);
  EXPECT_EQ(PDF_info_matchbox(p, "logo", 0, 1, "width"), 100);
  EXPECT_EQ(PDF_info_matchbox(p, "logo", 0, 1, "height"), 50);
  EXPECT_EQ(PDF_info_matchbox(p, "logo", 0, 1, "x1"), 10);
  EXPECT_EQ(PDF_info_matchbox(p, "logo", 0, 1, "y1"), 20);
  EXPECT_EQ(PDF_info_matchbox(p, "logo", 0, 1, "x3"), 110);
  EXPECT_EQ(PDF_info_matchbox(p, "logo", 0, 1, "y3"), 70);
  EXPECT_EQ(PDF_info_matchbox(p, "logo", 0, 2, "width"), 40);
  EXPECT_EQ(PDF_info_matchbox(p, "logo", 0, 2, "x1"), 150);
  // An instance past the last one is answered with 0, not with an exception.
  EXPECT_EQ(PDF_info_matchbox(p, "logo", 0, 3, "exists"), 0);
  try {
    PDF_fit_image(p, image, 0, 0, "matchbox={name=logo fillcolor={rgb 1 0 0}}");
    ADD_FAILURE() << "accepted";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("fillcolor"), std::string::npos) << e.what();
  }
  end();
  // Matchboxes belong to their page.
  PDF_begin_document(p, file("next.pdf").c_str(), 0, "");
  PDF_begin_page_ext(p, 100, 100, "");
  EXPECT_EQ(PDF_info_matchbox(p, "logo", 0, 0, "count"), 0);
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
}

TEST_F(PlacementTest, ALeaderFillsTheGapOfATab) {
  ASSERT_GE(loadSans(), 0);
  std::filesystem::path pdf = begin("leader.pdf");
  const std::string text =
      "<fontname=Sans encoding=unicode fontsize=12 ruler={150} hortabmethod=ruler>Name "
      "<leader={text={.} alignment=grid}>\tPrice<nextline leader=none>Name\tPrice";
  int flow = PDF_create_textflow(p, text.c_str(), 0, "");
  ASSERT_GE(flow, 0);
  // "_stop" means that the whole text fitted, so both lines are on the page.
  EXPECT_EQ(std::string(PDF_fit_textflow(p, flow, 10, 10, 290, 290, "")), "_stop");
  end();
  CommandResult text1 = run("pdftotext -layout " + quote(pdf) + " -");
  EXPECT_NE(text1.output.find("Name ....."), std::string::npos) << text1.output;
  EXPECT_EQ(text1.output.find("Name\t...."), std::string::npos);
  // The second line has no leader: only one line of dots.
  std::size_t first = text1.output.find("..........");
  ASSERT_NE(first, std::string::npos);
  // The search resumes at the line end after the first run of dots, so the rest of that same run
  // is not taken for a second leader.
  EXPECT_EQ(text1.output.find("..........", text1.output.find('\n', first)), std::string::npos)
      << text1.output;
}

TEST_F(PlacementTest, TabOptionsThatCannotBeHonouredAreErrors) {
  ASSERT_GE(loadSans(), 0);
  for (const char* options : {"tabalignment={right}", "hortabmethod=typewriter",
                              "leader={alignment=center}", "leader={fontname=Sans}"}) {
    SCOPED_TRACE(options);
    const std::string text =
        "<fontname=Sans encoding=unicode fontsize=12 " + std::string(options) + ">x";
    try {
      PDF_create_textflow(p, text.c_str(), 0, "");
      ADD_FAILURE() << "accepted";
    } catch (const std::exception& e) {
      const std::string message = e.what();
      // The part before the first '=' is the option's name: "tabalignment={right}" gives
      // "tabalignment".
      const std::string key = std::string(options).substr(0, std::string(options).find('='));
      EXPECT_TRUE(message.find(key) != std::string::npos ||
                  message.find("fontname") != std::string::npos)
          << message;
    }
  }
}

}  // namespace
}  // namespace engine_test
