// Where fitted objects land: the corners of a 200 x 100 object under the fitting options.
#include "fit_box.hpp"

#include <gtest/gtest.h>

#include "engine_error.hpp"
#include "svg_path.hpp"

namespace pdf_engine {
namespace {

struct FitCase {
  const char* options;
  double llx, lly, urx, ury;  // bounding box of the placed object at reference point (10, 20)
};

TEST(FitBox, PlacesTheObjectByBoxMethodPositionAndOrientation) {
  // With fitmethod=meet the 200 x 100 object shrinks by 0.5 to 100 x 50 in a 100 x 100 box, which
  // leaves 50 points of height free. A position is a percentage of that free space: center adds 25
  // to the lower edge (20 to 45), {100 100} adds all 50 (20 to 70). slice takes the larger factor,
  // 1, so the object sticks out of the box to x = 210.
  const FitCase cases[] = {
      {"", 10, 20, 210, 120},
      {"scale=0.5", 10, 20, 110, 70},
      {"boxsize={100 100} fitmethod=meet", 10, 20, 110, 70},
      {"boxsize={100 100} fitmethod=meet position=center", 10, 45, 110, 95},
      {"boxsize={100 100} fitmethod=meet position={100 100}", 10, 70, 110, 120},
      {"boxsize={100 100} fitmethod=entire", 10, 20, 110, 120},
      {"boxsize={100 100} fitmethod=slice", 10, 20, 210, 120},
      {"boxsize={400 400} fitmethod=auto position={right top}", 210, 320, 410, 420},
      {"boxsize={100 100} fitmethod=auto", 10, 20, 110, 70},
      {"boxsize={400 400} fitmethod=nofit position={50 0}", 110, 20, 310, 120},
      {"orientate=west", 10, 20, 110, 220},
      {"orientate=east", 10, 20, 110, 220},
      {"orientate=south", 10, 20, 210, 120},
      {"boxsize={100 100} fitmethod=meet orientate=west", 10, 20, 60, 120},
      {"rotate=90", -90, 20, 10, 220},
  };
  // An orientation keeps the turned object's lower-left at the reference point, while rotate=90
  // turns it about that point, so its x range runs from 10 - 100 = -90 to 10.
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.options);
    FitBox fit = FitBox::from(OptionList::parse(c.options));
    FitBox::Placement placed = fit.place(10, 20, 200, 100);
    double xs[4], ys[4];
    const double corners[4][2] = {{0, 0}, {200, 0}, {200, 100}, {0, 100}};
    for (int i = 0; i < 4; ++i) placed.matrix.apply(corners[i][0], corners[i][1], xs[i], ys[i]);
    // After a turn another corner becomes the lowest or leftmost, so the box is taken from the
    // extremes of all four.
    EXPECT_NEAR(*std::min_element(xs, xs + 4), c.llx, 1e-9);
    EXPECT_NEAR(*std::min_element(ys, ys + 4), c.lly, 1e-9);
    EXPECT_NEAR(*std::max_element(xs, xs + 4), c.urx, 1e-9);
    EXPECT_NEAR(*std::max_element(ys, ys + 4), c.ury, 1e-9);
  }
}

// West and east share one bounding box in the table above, so only the path of a single corner
// tells the two turns apart.
TEST(FitBox, OrientationTurnsTheObjectNotJustItsBox) {
  // West turns counter-clockwise: the object's lower-left corner goes to the lower right.
  FitBox::Placement placed =
      FitBox::from(OptionList::parse("orientate=west")).place(0, 0, 200, 100);
  double x = 0, y = 0;
  placed.matrix.apply(0, 0, x, y);
  EXPECT_NEAR(x, 100, 1e-9);
  EXPECT_NEAR(y, 0, 1e-9);
}

TEST(FitBox, ClipsOnlyForClipAndSlice) {
  EXPECT_TRUE(
      FitBox::from(OptionList::parse("boxsize={10 10} fitmethod=clip")).place(0, 0, 5, 5).clip);
  EXPECT_TRUE(
      FitBox::from(OptionList::parse("boxsize={10 10} fitmethod=slice")).place(0, 0, 5, 5).clip);
  EXPECT_FALSE(
      FitBox::from(OptionList::parse("boxsize={10 10} fitmethod=meet")).place(0, 0, 5, 5).clip);
  // Without a boxsize there is no box to cut at, so even fitmethod=clip must not ask for clipping.
  EXPECT_FALSE(FitBox::from(OptionList::parse("fitmethod=clip")).place(0, 0, 5, 5).clip);
}

TEST(FitBox, RefusesMalformedValues) {
  for (const char* options : {"boxsize={10}", "boxsize={-1 10}", "fitmethod=fill", "position=up",
                              "orientate=up", "scale=0", "position={1 2 3}"}) {
    SCOPED_TRACE(options);
    // Parsing and reading stand in one expression, so an error from either step satisfies this
    // check.
    EXPECT_THROW(FitBox::from(OptionList::parse(options)), EngineError);
  }
}

TEST(SvgPath, ReadsAbsoluteRelativeAndShorthandCommands) {
  // Every step holds absolute coordinates: from (10, 20), l5 0 leads to x = 15, h5 to 20, V30 sets
  // y to 30 and H10 brings x back to 10.
  std::vector<PathStep> steps = parseSvgPath("M10 20 l5 0 h5 V30 H10 z m1 1 2 2");
  ASSERT_EQ(steps.size(), 8u);
  // The op letters are those of PDF path operators, so the 'h' expected for z below means close,
  // not SVG's horizontal line.
  EXPECT_EQ(steps[0].op, 'm');
  EXPECT_EQ(steps[1].v[0], 15);
  EXPECT_EQ(steps[2].v[0], 20);
  EXPECT_EQ(steps[3].v[1], 30);
  EXPECT_EQ(steps[4].v[0], 10);
  EXPECT_EQ(steps[5].op, 'h');
  // After a close the current point is the subpath's start; pairs after a move are lines.
  EXPECT_EQ(steps[6].op, 'm');
  EXPECT_EQ(steps[6].v[0], 11);
  EXPECT_EQ(steps[6].v[1], 21);
  EXPECT_EQ(steps[7].op, 'l');
  EXPECT_EQ(steps[7].v[0], 13);
}

TEST(SvgPath, CurvesAndArcsEndWhereTheyShould) {
  // Five commands give five steps. The quadratic Q and T come back as cubic curves too, so the end
  // point is at v[4] and v[5]. S mirrors the control point (10, 10) about (10, 0), which gives
  // (10, -10).
  std::vector<PathStep> curve = parseSvgPath("M0 0 C0 10 10 10 10 0 S20 -10 20 0 Q25 5 30 0 T40 0");
  ASSERT_EQ(curve.size(), 5u);
  EXPECT_EQ(curve[2].v[0], 10);  // the reflected control point
  EXPECT_EQ(curve[2].v[1], -10);
  EXPECT_EQ(curve[4].v[4], 40);
  // A half circle of radius 10 from (0 0) to (20 0): two quarter curves through (10 -10) or (10
  // 10).
  std::vector<PathStep> arc = parseSvgPath("M0 0 A10 10 0 0 1 20 0");
  ASSERT_EQ(arc.size(), 3u);
  EXPECT_NEAR(arc[1].v[4], 10, 1e-9);
  // The absolute value accepts either side, so this test doesn't fix the meaning of the sweep
  // flag.
  EXPECT_NEAR(std::abs(arc[1].v[5]), 10, 1e-9);
  EXPECT_NEAR(arc[2].v[4], 20, 1e-9);
  EXPECT_NEAR(arc[2].v[5], 0, 1e-9);
}

TEST(SvgPath, RefusesMalformedData) {
  // In order: numbers before any command, an unknown command, a move with half a pair, and an arc
  // flag that is neither 0 nor 1.
  for (const char* data : {"10 10", "M0 0 X5 5", "M0", "M0 0 A1 1 0 2 0 5 5"}) {
    SCOPED_TRACE(data);
    EXPECT_THROW(parseSvgPath(data), EngineError);
  }
}

}  // namespace
}  // namespace pdf_engine
