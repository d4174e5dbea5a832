// Shapes, paint, transforms, borders and annotations played through the wrapper over our real
// PDF engine, checked on rendered pixels, with qpdf and poppler, and through path queries.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <pkg_core/async/fake_scheduler.hpp>
#include <pkg_core/async/microtask.hpp>
#include <pkg_pdflib/generator/controller/script_controller.hpp>
#include <pkg_pdflib_tokens/tokens.hpp>

#include "pdflib_test_support.hpp"

using namespace pdflibtest;
using pdflib::TokenList;
using pdflib::TokenPtr;
using std::make_shared;
using testing::HasSubstr;
namespace tok = pdflib::tokens;

namespace {

// The exit status is dropped and a failed popen gives the empty text, so callers look for words in
// the output. The redirection is added at the end of the command and so covers the last command of
// a chain.
std::string run(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

// The channels are held as int, in the range 0 to 255, so that differences between two colours can
// go negative without wrapping.
struct Rgb {
  int r, g, b;
};

// A page rendered at 72 dpi: one pixel per point, y counted from the top.
class Raster {
 public:
  // Renders the first page into a binary PPM file and loads it whole. The tool appends the page
  // number to the prefix, so prefix shapes gives shapes-1.ppm; each prefix must be unique within a
  // test's folder.
  Raster(const fs::path& pdf, const fs::path& prefix) {
    run("pdftoppm -r 72 -f 1 -l 1 '" + pdf.string() + "' '" + prefix.string() + "'");
    std::ifstream in(prefix.string() + "-1.ppm", std::ios::binary);
    std::string magic;
    int max = 0;
    in >> magic >> width_ >> height_ >> max;
    // Exactly one whitespace byte separates the header from the pixels. Leaving it in the stream
    // would shift each channel by one byte.
    in.get();
    // Three bytes per pixel, so a 300 x 300 page takes 270000. Bytes a short read does not deliver
    // stay 0, which shows as black.
    data_.assign(static_cast<std::size_t>(width_ * height_ * 3), '\0');
    in.read(data_.data(), static_cast<std::streamsize>(data_.size()));
  }
  // Where the pixels of one colour lie: their number and their bounding box (from the top left).
  struct Region {
    int count = 0;
    // The start values are turned inside out: left and top lie beyond the pages drawn here and
    // right and bottom before them, so the first matching pixel sets all four. With a count of 0
    // the box stays inverted.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  };
  Region region(Rgb colour) const;
  // Rows follow each other from the top: on a page 300 wide, pixel (2, 1) starts at byte (1 * 300
  // + 2) * 3 = 906. The cast to unsigned char keeps a channel of 255 from becoming -1 where char
  // is signed. Both x and y must lie inside the picture.
  Rgb at(int x, int y) const {
    const auto i = static_cast<std::size_t>((y * width_ + x) * 3);
    return {static_cast<unsigned char>(data_[i]), static_cast<unsigned char>(data_[i + 1]),
            static_cast<unsigned char>(data_[i + 2])};
  }

 private:
  int width_ = 0, height_ = 0;
  std::string data_;
};

// Compares channel by channel, so with the default tolerance a wanted 128 accepts 116 to 140.
// Returning an AssertionResult makes a failing EXPECT_TRUE print both colours.
testing::AssertionResult near(Rgb actual, Rgb expected, int tolerance = 12) {
  if (std::abs(actual.r - expected.r) <= tolerance &&
      std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), wanted ("
         << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

// Scans the whole picture and widens the box with each hit. It does not check that the pixels are
// connected: two separate areas of one colour yield one box around both.
Raster::Region Raster::region(Rgb colour) const {
  Region found;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // The wider tolerance of 40 takes in edge pixels that are almost covered. Red covering 90%
      // of a white pixel gives about (255, 26, 26) and counts; half covered gives (255, 128, 128)
      // and does not.
      if (!near(at(x, y), colour, 40)) continue;
      ++found.count;
      found.left = std::min(found.left, x);
      found.right = std::max(found.right, x);
      found.top = std::min(found.top, y);
      found.bottom = std::max(found.bottom, y);
    }
  }
  return found;
}

// Lets failure messages show a region as readable numbers, both in samePicture and where a test
// streams one itself.
std::ostream& operator<<(std::ostream& out, const Raster::Region& r) {
  return out << r.count << " pixels in x " << r.left << ".." << r.right << ", y " << r.top << ".."
             << r.bottom;
}

// The same picture: as many pixels of the colour, within 1% and at least one pixel, and the
// same bounding box within a pixel.
testing::AssertionResult samePicture(const Raster::Region& a, const Raster::Region& b) {
  // Integer division gives 0 below 100 pixels, hence the minimum of 1; 13657 pixels allow a
  // difference of 136. The test for a count above 0 below keeps two pictures that both lack the
  // colour from passing as the same.
  const int slack = std::max(1, a.count / 100);
  if (a.count > 0 && std::abs(a.count - b.count) <= slack && std::abs(a.left - b.left) <= 1 &&
      std::abs(a.right - b.right) <= 1 && std::abs(a.top - b.top) <= 1 &&
      std::abs(a.bottom - b.bottom) <= 1) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "bottom-up " << a << "; top-down " << b;
}

// White stands for paper that nothing painted; the others are the colours the scenes fill with,
// far enough apart for the tolerances above.
const Rgb kWhite{255, 255, 255}, kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};

// Runs the microtasks that are ready and moves the fake clock by 1 ms while the future is open,
// for at most 10000 rounds. The result of get is passed on with its exact type, so this also
// serves futures without a value.
template <class T>
decltype(auto) await(vx::FakeScheduler& scheduler, const vx::Future<T>& future) {
  for (int i = 0; i < 10000 && !future.isCompleted(); ++i) {
    vx::drainMicrotasks();
    if (!future.isCompleted()) scheduler.advance(std::chrono::milliseconds(1));
  }
  return future.get();
}

// One 300 x 300 page (bottom-up unless `topdown`) with `children`, played into a PDF.
class DrawingTest : public testing::Test {
 protected:
  // Done in SetUp and not in a constructor so that ASSERT can be used; when it fails, the test
  // body is not run.
  void SetUp() override {
    const char* bundle = std::getenv("KV_BUNDLE_DIR");
    ASSERT_NE(bundle, nullptr) << "run through ctest";
    env_.emplace("PKG_PDFLIB", std::string(bundle) + "/data/assets/packages/pkg_pdflib");
  }

  // The path from tokens to a file: resources and page go into a document, the document into a
  // root, which is validated and then played by a controller. No listener is attached, so an error
  // told to listeners alone has to show up in the pixels or the text. The PDF check is an EXPECT,
  // so the path is returned even if it fails.
  fs::path play(const std::string& name, TokenList children, bool topdown = false,
                TokenList resources = {}, const std::string& templateName = "") {
    // Every play has a scheduler of its own, so a second play in the same test starts without
    // timers left from the first. The scope is declared after the scheduler and therefore ends
    // before it.
    vx::FakeScheduler scheduler;
    vx::ScopedScheduler scoped(scheduler);
    const fs::path pdf = temp / name;
    tok::DocumentFields fields;
    fields.tempdirname = temp.path().string();
    tok::PageFields page{
        .width = 300, .height = 300, .options = topdown ? "topdown=true" : "topdown=false"};
    page.template_ = templateName;
    // The page is appended behind the resources, so fonts and templates are played before the page
    // that refers to them by name.
    resources.push_back(make_shared<tok::Page>(std::move(children), page));
    auto document = make_shared<tok::Document>(std::move(resources), pdf.string(),
                                               (temp / ("part_" + name)).string(), fields);
    auto root = make_shared<tok::Pdflib>(TokenList{document}, 0, tok::PdflibFields{});
    root->doValidate();
    pdflib::PdflibWrapper wrapper({.usePlopIfNeeded = false});
    auto controller = await(scheduler, pdflib::generator::ScriptController::create(wrapper, root));
    await(scheduler, controller->doPlay());
    wrapper.delete_();
    EXPECT_THAT(run("qpdf --check '" + pdf.string() + "'"),
                HasSubstr("No syntax or stream encoding errors"));
    return pdf;
  }

  kvtest::TempDir temp;
  // Filled in SetUp once the bundle folder is known, and held by the fixture so that the setting
  // lasts through all plays of the test.
  std::optional<EnvVar> env_;
};

// The paint child handed to the shapes below; an alpha of 1 is opaque.
TokenPtr fill(const std::string& color, double alpha = 1) {
  return make_shared<tok::Fill>(tok::FillFields{.alpha = alpha, .color = color});
}

// Draws the shapes side by side on one page in alternating colours, then probes points just inside
// and just outside each outline. The probes are chosen so that a wrong radius, orientation or
// winding of the outline hits the wrong colour.
TEST_F(DrawingTest, ShapesAreFilledWhereTheirPathsLie) {
  // A flat list of x, y pairs: the triangle (200, 200), (290, 200), (245, 290). The Polygon below
  // gets its points as text instead.
  auto points = std::make_shared<pdflib::JsonList>(pdflib::JsonList{200, 200, 290, 200, 245, 290});
  const fs::path pdf = play(
      "shapes.pdf",
      {make_shared<tok::Rectangle>(tok::RectangleFields{.llx = 10,
                                                        .lly = 10,
                                                        .urx = 90,
                                                        .ury = 60,
                                                        .radius = 10,
                                                        .children = {fill("#FF0000")}}),
       make_shared<tok::Circle>(
           tok::CircleFields{.x = 150, .y = 50, .radius = 30, .children = {fill("#0000FF")}}),
       make_shared<tok::Ellipse>(tok::EllipseFields{
           .x = 250, .y = 50, .radiusx = 40, .radiusy = 15, .children = {fill("#FF0000")}}),
       make_shared<tok::Triangle>(tok::TriangleFields{.x = 10,
                                                      .y = 100,
                                                      .x2 = 90,
                                                      .y2 = 100,
                                                      .x3 = 50,
                                                      .y3 = 180,
                                                      .children = {fill("#0000FF")}}),
       make_shared<tok::Polygon>(
           tok::PolygonFields{.points = "110 100 190 100 190 180", .children = {fill("#FF0000")}}),
       make_shared<tok::Shape>(tok::ShapeFields{.points = points, .children = {fill("#0000FF")}}),
       make_shared<tok::Arc>(
           tok::ArcFields{.x = 50,
                          .y = 250,
                          .radius = 40,
                          .startAngle = 0,
                          .endAngle = 90,
                          .closed = true,
                          .children = {fill("#FF0000")}}),
       // A path object is painted by its own drawing options.
       make_shared<tok::Strokefillcontext>(tok::StrokefillcontextFields{
           .children = {fill("#0000FF"), make_shared<tok::Path>(tok::PathFields{
                                             .path = "M100 200 h50 v40 h-50 z",
                                             .options = "fill fillcolor={rgb 0 0 1}"})}})});
  Raster raster(pdf, temp / "shapes");
  // Turns a height above the page's lower edge into a pixel row: the point (50, 35) is read from
  // row 265.
  const auto at = [&](int x, int y) { return raster.at(x, 300 - y); };  // bottom-up points
  EXPECT_TRUE(near(at(50, 35), kRed));                                  // rounded rectangle
  // The corner's circle has its centre at (20, 20) and radius 10, and (11, 11) is about 12.7 away
  // from it. With square corners this point would be red.
  EXPECT_TRUE(near(at(11, 11), kWhite));                                // its rounded corner
  EXPECT_TRUE(near(at(150, 50), kBlue));                                // circle
  // This point lies 35 above the centre, 5 beyond the radius.
  EXPECT_TRUE(near(at(150, 85), kWhite));
  // The probe is 30 to the right of the centre, within the radius of 40; the next one is 20 above
  // it, beyond the radius of 15. Swapped radii would fail both.
  EXPECT_TRUE(near(at(280, 50), kRed));     // ellipse, wide
  EXPECT_TRUE(near(at(250, 70), kWhite));   // and low
  EXPECT_TRUE(near(at(50, 120), kBlue));    // triangle
  // The long side runs along y = x - 10. At x 180 it is at height 170, so 110 lies inside; at x
  // 120 it is at 110, so 170 lies outside.
  EXPECT_TRUE(near(at(180, 110), kRed));    // polygon
  EXPECT_TRUE(near(at(120, 170), kWhite));  // its other half
  EXPECT_TRUE(near(at(245, 230), kBlue));   // shape
  // From the centre (50, 250), angles 0 to 90 cover what is right of and above it. The next probe
  // lies left of and below the centre.
  EXPECT_TRUE(near(at(60, 260), kRed));     // quarter pie
  EXPECT_TRUE(near(at(40, 240), kWhite));   // outside its quarter
  EXPECT_TRUE(near(at(125, 220), kBlue));   // path drawn 10 up: 210..250
  EXPECT_TRUE(near(at(125, 205), kWhite));
}

// Checks the blending of a half-transparent fill with the paper, and the length, spacing and
// thickness of a dashed line.
TEST_F(DrawingTest, PaintWithOpacityAndDashes) {
  const fs::path pdf =
      play("paint.pdf",
           {make_shared<tok::Rectangle>(tok::RectangleFields{
                .llx = 10, .lly = 10, .urx = 110, .ury = 110, .children = {fill("#FF0000", 0.5)}}),
            make_shared<tok::Line>(
                tok::LineFields{.llx = 150,
                                .lly = 50,
                                .urx = 290,
                                .ury = 50,
                                .children = {make_shared<tok::Stroke>(tok::StrokeFields{
                                    .weight = 6, .color = "#0000FF", .dashArray = "20 20"})}})});
  Raster raster(pdf, temp / "paint");
  const auto at = [&](int x, int y) { return raster.at(x, 300 - y); };
  // Half of red and half of white leave the red channel at 255 and put the other two at 127.5,
  // within the tolerance of 128.
  EXPECT_TRUE(near(at(60, 60), Rgb{255, 128, 128}));  // half-transparent red on white
  // Dashes of 20 with gaps of 20 start at x 150: blue to 170, white to 190, blue to 210. The
  // probes at 160, 180 and 200 sit in the middle of each part.
  EXPECT_TRUE(near(at(160, 50), kBlue));              // a dash
  EXPECT_TRUE(near(at(180, 50), kWhite));             // a gap
  EXPECT_TRUE(near(at(200, 50), kBlue));
  // The line covers heights 47 to 53, three points to each side of 50, so 55 is clear of it.
  EXPECT_TRUE(near(at(160, 55), kWhite));  // 6 points wide
}

// The transforms apply to what follows them inside the Save, the last one nearest to the shape.
// The corner (40, 10) is doubled to (80, 20), turned to (-20, 80) and moved to (130, 230).
TEST_F(DrawingTest, ARotatedAndScaledGroupEndsWithItsSave) {
  const fs::path pdf = play(
      "group.pdf",
      {make_shared<tok::Save>(tok::SaveFields{
           .children =
               {make_shared<tok::Translate>(tok::TranslateFields{.tx = 150, .ty = 150}),
                make_shared<tok::Rotate>(tok::RotateFields{.angle = 90}),
                make_shared<tok::Scale>(tok::ScaleFields{.sx = 2, .sy = 2}),
                make_shared<tok::Rectangle>(tok::RectangleFields{
                    .llx = 0, .lly = 0, .urx = 40, .ury = 10, .children = {fill("#FF0000")}})}}),
       // Back in the page's own system after the Save.
       make_shared<tok::Rectangle>(tok::RectangleFields{
           .llx = 0, .lly = 0, .urx = 20, .ury = 20, .children = {fill("#0000FF")}})});
  Raster raster(pdf, temp / "group");
  const auto at = [&](int x, int y) { return raster.at(x, 300 - y); };
  // 40 x 10 turned a quarter counter-clockwise and doubled: x 130..150, y 150..230.
  EXPECT_TRUE(near(at(140, 220), kRed));
  // This point and the next would be red if the rotation were lost, for the box would then cover x
  // 150 to 230 and y 150 to 170.
  EXPECT_TRUE(near(at(160, 160), kWhite));
  EXPECT_TRUE(near(at(200, 155), kWhite));
  // Had the transforms outlived the Save, the blue square would lie at x 110 to 150 and y 150 to
  // 190, and this corner would be white.
  EXPECT_TRUE(near(at(10, 10), kBlue));
}

// Plays on a top-down page, so page heights and pixel rows agree and the probes need no
// conversion. Arial is loaded by a resource token because the text options of the frame refer to
// it by name.
TEST_F(DrawingTest, ABorderedTextFrameDrawsItsLinesInsideItsBox) {
  const fs::path pdf =
      play("frame.pdf",
           {make_shared<tok::Textframe>(tok::TextframeFields{
               .x = 20,
               .y = 20,
               .width = 200,
               .height = 100,
               .textoptions = "fontname=Arial fontsize=12 encoding=unicode alignment=center",
               .options = "fitmethod=auto verticalalign=center",
               .children = {make_shared<tok::Border>("rgba(0,0,255,1.0)", 10),
                            make_shared<tok::Cdata>("Framed")}})},
           true,
           {make_shared<tok::Fonts>(
               tok::FontsFields{.children = {make_shared<tok::Loadfont>(
                                    tok::LoadfontFields{.name = "Arial",
                                                        .filename = "Arial.ttf",
                                                        .encoding = "unicode",
                                                        .options = "embedding=true"})}})});
  Raster raster(pdf, temp / "frame");
  // The box covers x 20 to 220 and y 20 to 120, and the border takes 10 points inwards from each
  // edge. The four side probes sit 5 points in, the middle of the line; (35, 35) is 5 points past
  // its inner edge.
  EXPECT_TRUE(near(raster.at(25, 70), kBlue));    // left side, inside the box
  EXPECT_TRUE(near(raster.at(120, 25), kBlue));   // top side
  EXPECT_TRUE(near(raster.at(120, 115), kBlue));  // bottom side
  EXPECT_TRUE(near(raster.at(215, 70), kBlue));   // right side
  EXPECT_TRUE(near(raster.at(15, 70), kWhite));   // outside the box
  EXPECT_TRUE(near(raster.at(35, 35), kWhite));   // inside the lines
  EXPECT_THAT(run("pdftotext '" + pdf.string() + "' -"), HasSubstr("Framed"));
}

// A second wrapper opens the finished file and queries its objects, so what was stored is checked,
// not how a viewer would draw it. The indexes follow the order of the tokens: the note is 0 and
// its popup 1.
TEST_F(DrawingTest, TextAndPopupAnnotationsAreReadBackThroughPathQueries) {
  const fs::path pdf = play(
      "notes.pdf",
      {make_shared<tok::Annotation>(tok::AnnotationFields{
           .llx = 10,
           .lly = 20,
           .urx = 60,
           .ury = 40,
           .name = "note",
           .title = "Lager",
           .children = {make_shared<tok::Cdata>("Bitte"), make_shared<tok::Cdata>("pr\u00fcfen")}}),
       make_shared<tok::Annotation>(tok::AnnotationFields{
           .llx = 70,
           .lly = 20,
           .urx = 150,
           .ury = 80,
           .name = "pop",
           .options = "parentname=note",
           .annotationType = pdflib::AnnotationType::Popup})});
  pdflib::PdflibWrapper reader({.usePlopIfNeeded = false});
  const auto doc = reader.open_pdi_document(pdf.string(), "");
  ASSERT_GE(doc, 0);
  EXPECT_EQ(reader.pcos_get_number(doc, "length:pages[0]/annots"), 2);
  EXPECT_EQ(reader.pcos_get_string(doc, "pages[0]/annots[0]/Subtype"), "Text");
  // The two Cdata children are joined by a line break, and the umlaut comes back as UTF-8.
  EXPECT_EQ(reader.pcos_get_string(doc, "pages[0]/annots[0]/Contents"), "Bitte\npr\u00fcfen");
  EXPECT_EQ(reader.pcos_get_string(doc, "pages[0]/annots[0]/NM"), "note");
  EXPECT_EQ(reader.pcos_get_string(doc, "pages[0]/annots[0]/T"), "Lager");
  // Rect holds llx, lly, urx, ury, so index 1 is the lower edge of 20, unchanged on this bottom-up
  // page.
  EXPECT_EQ(reader.pcos_get_number(doc, "pages[0]/annots[0]/Rect[1]"), 20);
  EXPECT_EQ(reader.pcos_get_string(doc, "pages[0]/annots[1]/Subtype"), "Popup");
  EXPECT_EQ(reader.pcos_get_string(doc, "pages[0]/annots[1]/NM"), "pop");
  // The popup was tied to the note by its name in the options; in the file the link is a reference
  // to the note's dictionary.
  EXPECT_EQ(reader.pcos_get_string(doc, "type:pages[0]/annots[1]/Parent"), "dict");
  reader.close_pdi_document(doc);
  reader.delete_();
}

// On a top-down page the same calls draw the same picture as on a bottom-up page: each scene is
// played on both, with every y read from the top on the top-down page.
class TopDownTest : public DrawingTest {
 protected:
  using Scene = std::function<TokenList(std::function<double(double)> y)>;
  // Calls the scene twice with a different mapping of heights and renders each result, the
  // bottom-up picture first. A scene must pass each height on the page through y, but not lengths,
  // radii or angles. The two file names differ because both plays write into the same folder.
  std::pair<Raster, Raster> both(const std::string& name, const Scene& scene) {
    const auto up = [](double y) { return y; };
    // A height of 80 above the lower edge becomes 220 below the upper one, which is the same place
    // on a page 300 high.
    const auto down = [](double y) { return 300 - y; };
    const fs::path bottomUp = play(name + "_bottomup.pdf", scene(up), false);
    const fs::path topDown = play(name + "_topdown.pdf", scene(down), true);
    return {Raster(bottomUp, temp / (name + "_bottomup")),
            Raster(topDown, temp / (name + "_topdown"))};
  }

  // A 40 x 40 point source page filled in `colour`, written through the wrapper.
  fs::path sourcePage(const std::string& name, Rgb colour) {
    const fs::path pdf = temp / name;
    pdflib::PdflibWrapper w({.usePlopIfNeeded = false});
    // An EXPECT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_GE(w.begin_document(pdf.string(), ""), 0);
    w.begin_page_ext(40, 40, "");
    // The wrapper takes channels from 0 to 1, whereas Rgb holds 0 to 255.
    w.setcolor("fill", "rgb", colour.r / 255.0, colour.g / 255.0, colour.b / 255.0, 0);
    w.moveto(0, 0);
    w.lineto(40, 0);
    w.lineto(40, 40);
    w.lineto(0, 40);
    w.fill();
    w.end_page_ext("");
    w.end_document();
    w.delete_();
    return pdf;
  }
};

// On the top-down page lly becomes 280 and ury 180, so the lower edge has the larger number. The
// outline must still round its corners outwards and the arc must still run from 30 to 150 degrees
// over the top.
TEST_F(TopDownTest, RoundedRectanglesAndArcsAreConvexOnBothKindsOfPage) {
  const auto [up, down] = both("shapes", [](auto y) {
    return TokenList{
        make_shared<tok::Rectangle>(tok::RectangleFields{.llx = 20,
                                                         .lly = y(20),
                                                         .urx = 160,
                                                         .ury = y(120),
                                                         .radius = 20,
                                                         .children = {fill("#FF0000")}}),
        make_shared<tok::Arc>(tok::ArcFields{.x = 220,
                                             .y = y(220),
                                             .radius = 60,
                                             .startAngle = 30,
                                             .endAngle = 150,
                                             .closed = true,
                                             .children = {fill("#0000FF")}})};
  });
  // The expected count is 14000 - 343 = 13657, give or take 140. Corners curving inwards would
  // lose about 1257 pixels instead and fall outside that range.
  const auto rectangle = up.region(kRed);
  EXPECT_TRUE(samePicture(rectangle, down.region(kRed)));
  EXPECT_TRUE(samePicture(up.region(kBlue), down.region(kBlue)));
  // Convex: the whole box but the four rounded-off corners, (4 - pi) r^2 of 140 x 100.
  EXPECT_NEAR(rectangle.count, 140 * 100 - (4 - 3.14159) * 20 * 20, 140);
  EXPECT_TRUE(near(down.at(90, 300 - 70), kRed));     // its middle is filled
  // The corner's circle is centred at (40, 40) above the lower edge with radius 20, and (22, 22)
  // is about 25 away.
  EXPECT_TRUE(near(down.at(22, 300 - 22), kWhite));   // a rounded corner is not
  // The centre is 220 above the lower edge, so 260 lies in the pie and 200 below its tip.
  EXPECT_TRUE(near(down.at(220, 300 - 260), kBlue));  // the pie opens upwards on the page
  EXPECT_TRUE(near(down.at(220, 300 - 200), kWhite));
}

// A placed file framed by a Border 8 points thick: the content fills the box inside the frame,
// both upwards from the reference point.
TEST_F(TopDownTest, FramesAndInsetsOfPlacedFilesLieAroundThemOnBothKindsOfPage) {
  const fs::path red = sourcePage("red.pdf", kRed);
  // With singlefile the tool adds no page number, so the picture is named red.png, as the Image
  // token below expects.
  run("pdftoppm -r 72 -png -singlefile '" + red.string() + "' '" + (temp / "red").string() + "'");
  {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a play reads it.
    std::ofstream(temp / "green.svg")
        << "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
           "<rect width='40' height='20' fill='#00ff00'/></svg>";
  }
  const fs::path green = sourcePage("green.pdf", kGreen);
  // Makes a new Border for each placed token, so no two trees share one.
  const auto frame = [] { return make_shared<tok::Border>("#0000FF", 8); };
  struct Case {
    const char* name;
    // Builds the token for a given reference height, because the scene is played twice with
    // different heights.
    std::function<TokenPtr(double y)> placed;
    Rgb content;
  };
  const Case cases[] = {
      {"image",
       [&](double y) -> TokenPtr {
         return make_shared<tok::Image>(tok::ImageFields{.filename = (temp / "red.png").string(),
                                                         .x = 60,
                                                         .y = y,
                                                         .width = 160,
                                                         .height = 100,
                                                         .options = "fitmethod=entire",
                                                         .children = {frame()}});
       },
       kRed},
      {"svg",
       [&](double y) -> TokenPtr {
         return make_shared<tok::Svg>(tok::SvgFields{.filename = (temp / "green.svg").string(),
                                                     .x = 60,
                                                     .y = y,
                                                     .width = 160,
                                                     .height = 100,
                                                     .options = "fitmethod=entire",
                                                     .children = {frame()}});
       },
       kGreen},
      {"pdf",
       [&](double y) -> TokenPtr {
         return make_shared<tok::Pdf>(tok::PdfFields{.filename = green.string(),
                                                     .x = 60,
                                                     .y = y,
                                                     .width = 160,
                                                     .height = 100,
                                                     .options = "fitmethod=entire",
                                                     .children = {frame()}});
       },
       kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reference height is 80 on the bottom-up page and 220 on the top-down page, while width
    // and height stay the same positive numbers on both.
    const auto [up, down] = both(c.name, [&](auto y) { return TokenList{c.placed(y(80))}; });
    const auto border = up.region(kBlue);
    EXPECT_TRUE(samePicture(border, down.region(kBlue)));
    EXPECT_TRUE(samePicture(up.region(c.content), down.region(c.content)));
    // The frame: x 60..220, and from the reference point 80 up to 180 (y 120..220 from the top).
    EXPECT_NEAR(border.left, 60, 1);
    // The right edge at 220 makes 219 the last pixel column covered; the same holds for the bottom
    // row.
    EXPECT_NEAR(border.right, 219, 1);
    EXPECT_NEAR(border.top, 120, 1);
    EXPECT_NEAR(border.bottom, 219, 1);
    // The content inside the frame: the Image and Svg boxes shrunk by it, the Pdf page under it.
    const auto content = down.region(c.content);
    // The frame of 8 is taken off each side: 60 + 8 = 68 and 120 + 8 = 128 for the first pixels,
    // 219 - 8 = 211 for the last ones. Sources of 40 x 40 and 40 x 20 alike must fill this area,
    // since the fit method stretches them.
    EXPECT_NEAR(content.left, 68, 1);
    EXPECT_NEAR(content.right, 211, 1);
    EXPECT_NEAR(content.top, 128, 1);
    EXPECT_NEAR(content.bottom, 211, 1);
  }
}

// On a top-down page the template page is placed at the page's lower-left corner, where a
// bottom-up page puts it (there the page also takes the template's size), not above the page.
TEST_F(TopDownTest, TheTemplatePageOfATopDownPageLiesOnThePage) {
  // The source is 40 x 40, much smaller than the page, so its position can be told from the red
  // area.
  const fs::path red = sourcePage("template_red.pdf", kRed);
  const auto templates = [&] {
    return TokenList{make_shared<tok::Templates>(
        tok::TemplatesFields{.children = {make_shared<tok::Loadtemplate>(tok::LoadtemplateFields{
                                 .name = "T", .filename = red.string()})}})};
  };
  // The page has no children of its own, so any red comes from the template named T, which the
  // resource loads first.
  const fs::path topDown = play("template_topdown.pdf", {}, true, templates(), "T");
  const auto placed = Raster(topDown, temp / "template_topdown").region(kRed);
  // The edges fall on whole points, so the count is exact: 1600 pixels. Placed above the page, the
  // template would leave a count of 0.
  EXPECT_EQ(placed.count, 40 * 40) << placed;
  EXPECT_EQ(placed.left, 0);
  // Row 299 is the lowest of the page; with the left edge at column 0 this fixes the lower-left
  // corner.
  EXPECT_EQ(placed.bottom, 299);
}

}  // namespace
