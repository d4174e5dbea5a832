// Shapes and paint on the recording library: the calls of each kind, in order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pkg_pdflib_tokens/tokens.hpp>

#include "player_test_support.hpp"

using namespace pdflibtest;
using pdflib::TokenList;
using pdflib::TokenPtr;
using std::make_shared;
using testing::ElementsAreArray;

namespace {

// The other fields keep their defaults, which is why the expected calls contain opacityfill=1.0.
TokenPtr fill(const std::string& color) {
  return make_shared<tok::Fill>(tok::FillFields{.color = color});
}

// The calls that open a shape's own graphics level. Expected lists that begin with them end with
// the matching PDF_restore; the clipping shapes have neither.
const std::string kOpen[] = {"PDF_save(h)", "PDF_set_graphics_option(h, \"linecap=0\")",
                             "PDF_set_graphics_option(h, \"linejoin=0\")"};
// What fill("#FF0000") leads to: an opacity state is created and set, then the colour is given as
// fractions, FF becoming 1 and 00 becoming 0.
const std::string kRedFill[] = {"PDF_create_gstate(h, \"opacityfill=1.0\")", "PDF_set_gstate(h, 0)",
                                "PDF_setcolor(h, \"fill\", \"rgb\", 1, 0, 0, 0)"};

// Concatenates the parts in argument order, so shared prefixes and literal call lists can be mixed
// in one expected list.
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}
// These copies must stay below the arrays they read: objects in one source file are initialised in
// order of definition, and the strings have to exist by then.
const std::vector<std::string> open(std::begin(kOpen), std::end(kOpen));
const std::vector<std::string> redFill(std::begin(kRedFill), std::end(kRedFill));

TEST(PlayerShapeTest, EachShapeBuildsItsPathAndIsPaintedByItsChildren) {
  // One table row. tokens is a function, so a row's tokens are built when the row is played;
  // topdown chooses the page's coordinate system, which changes the arcs of a rounded rectangle.
  struct Case {
    const char* name;
    std::function<TokenList()> tokens;
    bool topdown;
    std::vector<std::string> expected;
  };
  // The corner order is (llx, lly), (llx, ury), (urx, ury), (urx, lly). The filled, the clipping
  // and the context rectangle share this path.
  const std::vector<std::string> square = {"PDF_moveto(h, 10, 20)", "PDF_lineto(h, 10, 70)",
                                           "PDF_lineto(h, 110, 70)", "PDF_lineto(h, 110, 20)"};
  // Radii that are not set come out in unrounded points: 10 mm is 10 * 72 / 25.4 =
  // 28.34645669291339 for the circle. The ellipse takes 5 mm across, 14.173228346456694, and 10 mm
  // upwards.
  const std::vector<Case> cases = {
      {"filled rectangle: corners as given",
       [] {
         // The child's paint is set before the first PDF_moveto, since PDFlib takes no colour
         // calls while a path is under construction. The painting call itself follows once the
         // path is closed.
         return TokenList{make_shared<tok::Rectangle>(tok::RectangleFields{
             .llx = 10, .lly = 20, .urx = 110, .ury = 70, .children = {fill("#FF0000")}})};
       },
       true, join({open, redFill, square, {"PDF_closepath(h)", "PDF_fill(h)", "PDF_restore(h)"}})},
      {"filled and stroked rectangle, corners not sorted",
       [] {
         // With llx 110 and urx 10 the path starts at x = 110 and is walked in the usual corner
         // order, without swapping the sides. Two paint children end in one PDF_fill_stroke,
         // because a separate fill would use up the path before the stroke.
         return TokenList{make_shared<tok::Rectangle>(tok::RectangleFields{
             .llx = 110,
             .lly = 20,
             .urx = 10,
             .ury = 70,
             .children = {fill("#FF0000"),
                          make_shared<tok::Stroke>(tok::StrokeFields{.color = "#0000FF"})}})};
       },
       true,
       join({open,
             redFill,
             {"PDF_setlinewidth(h, 1)", "PDF_create_gstate(h, \"opacitystroke=1.0\")",
              "PDF_set_gstate(h, 0)", "PDF_setcolor(h, \"stroke\", \"rgb\", 0, 0, 1, 0)",
              "PDF_set_graphics_option(h, \"linecap=0\")",
              "PDF_set_graphics_option(h, \"linejoin=0\")",
              "PDF_set_graphics_option(h, \"miterlimit=4.0\")", "PDF_moveto(h, 110, 20)",
              "PDF_lineto(h, 110, 70)", "PDF_lineto(h, 10, 70)", "PDF_lineto(h, 10, 20)",
              "PDF_closepath(h)", "PDF_fill_stroke(h)", "PDF_restore(h)"}})},
      {"rounded rectangle, bottom-up page",
       [] {
         // The arc centres lie one radius inside the corners: 110 - 5 = 105 and 70 - 5 = 65. The
         // walk starts at the upper right and runs counterclockwise. With no paint child the path
         // is closed and dropped by the restore without a painting call.
         return TokenList{make_shared<tok::Rectangle>(
             tok::RectangleFields{.llx = 10, .lly = 20, .urx = 110, .ury = 70, .radius = 5})};
       },
       false,
       join({open,
             {"PDF_arc(h, 105, 65, 5, 0, 90)", "PDF_arc(h, 15, 65, 5, 90, 180)",
              "PDF_arc(h, 15, 25, 5, 180, 270)", "PDF_arc(h, 105, 25, 5, 270, 360)",
              "PDF_closepath(h)", "PDF_restore(h)"}})},
      {"rounded rectangle, top-down page",
       [] {
         // The centres are the same, but y now grows downwards, so (105, 65) is the lower right
         // corner and takes the quarter from 270 to 360. The walk then goes up the right side to
         // (105, 25), which changes both the order and the angles of the arcs.
         return TokenList{make_shared<tok::Rectangle>(
             tok::RectangleFields{.llx = 10, .lly = 20, .urx = 110, .ury = 70, .radius = 5})};
       },
       true,
       join({open,
             {"PDF_arc(h, 105, 65, 5, 270, 360)", "PDF_arc(h, 105, 25, 5, 0, 90)",
              "PDF_arc(h, 15, 25, 5, 90, 180)", "PDF_arc(h, 15, 65, 5, 180, 270)",
              "PDF_closepath(h)", "PDF_restore(h)"}})},
      {"clipping rectangle neither saves nor restores",
       [] {
         // A restore would end the clip again, so the shape opens no level and the clip stays in
         // force for what is drawn after it.
         return TokenList{make_shared<tok::Rectangle>(
             tok::RectangleFields{.llx = 10, .lly = 20, .urx = 110, .ury = 70, .clip = true})};
       },
       true, join({square, {"PDF_closepath(h)", "PDF_clip(h)"}})},
      {"circle without radius: 10 mm",
       [] { return TokenList{make_shared<tok::Circle>(tok::CircleFields{.x = 5, .y = 6})}; }, true,
       join({open,
             {"PDF_circle(h, 5, 6, 28.34645669291339)", "PDF_closepath(h)", "PDF_restore(h)"}})},
      {"arc with a negative angle runs clockwise",
       [] {
         // The negative start angle selects PDF_arcn, and both angles are passed on unchanged. An
         // arc that is not closed gets no PDF_closepath.
         return TokenList{make_shared<tok::Arc>(
             tok::ArcFields{.x = 1, .y = 2, .radius = 3, .startAngle = -90, .endAngle = 90})};
       },
       true, join({open, {"PDF_arcn(h, 1, 2, 3, -90, 90)", "PDF_restore(h)"}})},
      {"closed arc is a pie slice",
       [] {
         // The line to the centre (1, 2) gives one straight side of the slice; PDF_closepath draws
         // the other, back to the start of the arc.
         return TokenList{make_shared<tok::Arc>(tok::ArcFields{
             .x = 1, .y = 2, .radius = 3, .startAngle = 0, .endAngle = 90, .closed = true})};
       },
       true,
       join({open,
             {"PDF_arc(h, 1, 2, 3, 0, 90)", "PDF_lineto(h, 1, 2)", "PDF_closepath(h)",
              "PDF_restore(h)"}})},
      {"ellipse with default radii",
       [] { return TokenList{make_shared<tok::Ellipse>(tok::EllipseFields{.x = 5, .y = 6})}; },
       true,
       join({open,
             {"PDF_ellipse(h, 5, 6, 14.173228346456694, 28.34645669291339)", "PDF_closepath(h)",
              "PDF_restore(h)"}})},
      {"clipping ellipse: a path object from its left point, drawn at its centre",
       [] {
         // The reference point is the leftmost one: 50 - 20 = 30 at height 60. The -1 asks for a
         // new path object, and the handle 0 is then drawn with the clip option. The centre is
         // written as 50.0 and 60.0 because this branch rejects integers, as the last test shows.
         return TokenList{make_shared<tok::Ellipse>(
             tok::EllipseFields{.x = 50.0, .y = 60.0, .radiusx = 20, .radiusy = 10, .clip = true})};
       },
       true,
       {"PDF_add_path_point(h, -1, 30, 60, \"ellipse\", \"radius={20.0 10.0}\")",
        "PDF_draw_path(h, 0, 50, 60, \"clip close\")"}},
      {"line is not closed",
       [] {
         // The dash array is set last and only appears when given; the stroked rectangle above has
         // no such call. The path goes straight from PDF_lineto to PDF_stroke.
         return TokenList{make_shared<tok::Line>(
             tok::LineFields{.llx = 1,
                             .lly = 2,
                             .urx = 3,
                             .ury = 4,
                             .children = {make_shared<tok::Stroke>(tok::StrokeFields{
                                 .weight = 2, .color = "#000000", .dashArray = "3 2"})}})};
       },
       true,
       join({open,
             {"PDF_setlinewidth(h, 2)", "PDF_create_gstate(h, \"opacitystroke=1.0\")",
              "PDF_set_gstate(h, 0)", "PDF_setcolor(h, \"stroke\", \"rgb\", 0, 0, 0, 0)",
              "PDF_set_graphics_option(h, \"linecap=0\")",
              "PDF_set_graphics_option(h, \"linejoin=0\")",
              "PDF_set_graphics_option(h, \"miterlimit=4.0\")",
              "PDF_set_graphics_option(h, \"dasharray={3 2}\")", "PDF_moveto(h, 1, 2)",
              "PDF_lineto(h, 3, 4)", "PDF_stroke(h)", "PDF_restore(h)"}})},
      {"path from SVG path data, drawn 10 up and deleted",
       [] {
         // The surrounding context supplies the paint. PDF_draw_path with empty options only adds
         // the outline to the current path, so the path object can be deleted before PDF_fill
         // paints it.
         return TokenList{make_shared<tok::Strokefillcontext>(tok::StrokefillcontextFields{
             .children = {fill("#FF0000"),
                          make_shared<tok::Path>(tok::PathFields{.path = "M0 0 L10 10"})}})};
       },
       true,
       join({open,
             redFill,
             {"PDF_add_path_point(h, -1, 0, 0, \"addpath\", \"svgpath={M0 0 L10 10} close\")",
              "PDF_draw_path(h, 0, 0, 10, \"\")", "PDF_delete_path(h, 0)", "PDF_fill(h)",
              "PDF_restore(h)"}})},
      {"polygon with an odd count gets a 0",
       [] {
         // Five numbers make the points (0, 0), (100, 0) and (50, 0), the last y being the added
         // 0.
         return TokenList{make_shared<tok::Polygon>(tok::PolygonFields{.points = "0 0 100 0 50"})};
       },
       true,
       join({open,
             {"PDF_moveto(h, 0, 0)", "PDF_lineto(h, 100, 0)", "PDF_lineto(h, 50, 0)",
              "PDF_closepath(h)", "PDF_restore(h)"}})},
      {"polyline: commas count as blanks, so a comma and a blank make an empty item",
       [] {
         // "10, 20" splits into "10", "" and "20". The empty item counts as 0 and the odd count
         // gets another 0, giving (10, 0) and (20, 0). The outline is closed although it is a
         // polyline.
         return TokenList{make_shared<tok::Polyline>(tok::PolylineFields{.points = "10, 20"})};
       },
       true,
       join({open,
             {"PDF_moveto(h, 10, 0)", "PDF_lineto(h, 20, 0)", "PDF_closepath(h)",
              "PDF_restore(h)"}})},
      {"shape of two values draws nothing but opens and closes its level",
       [] {
         // Two values are a single point, too few for an outline, so not even a PDF_moveto is
         // made.
         auto points = std::make_shared<pdflib::JsonList>(pdflib::JsonList{1, 2});
         return TokenList{make_shared<tok::Shape>(tok::ShapeFields{.points = points})};
       },
       true, join({open, {"PDF_restore(h)"}})},
      {"shape of an odd count of scriptable values",
       [] {
         // The items are evaluated one by one: "2*3" becomes 6, which gives (1, 6), and 5.5 is
         // paired with an added 0.
         auto points = std::make_shared<pdflib::JsonList>(pdflib::JsonList{1, "2*3", 5.5});
         return TokenList{make_shared<tok::Shape>(tok::ShapeFields{.points = points})};
       },
       true,
       join({open,
             {"PDF_moveto(h, 1, 6)", "PDF_lineto(h, 5.5, 0)", "PDF_closepath(h)",
              "PDF_restore(h)"}})},
      {"triangle",
       [] {
         return TokenList{make_shared<tok::Triangle>(
             tok::TriangleFields{.x = 0, .y = 0, .x2 = 10, .y2 = 0, .x3 = 5, .y3 = 8})};
       },
       true,
       join({open,
             {"PDF_moveto(h, 0, 0)", "PDF_lineto(h, 10, 0)", "PDF_lineto(h, 5, 8)",
              "PDF_closepath(h)", "PDF_restore(h)"}})},
      {"stroke-and-fill context paints its shapes' paths once",
       [] {
         // Inside the context the shapes only add their closed outlines to the current path. They
         // open no level and paint nothing themselves, so a single PDF_fill covers both the
         // rectangle and the circle.
         return TokenList{make_shared<tok::Strokefillcontext>(tok::StrokefillcontextFields{
             .children = {
                 fill("#FF0000"),
                 make_shared<tok::Rectangle>(
                     tok::RectangleFields{.llx = 10, .lly = 20, .urx = 110, .ury = 70}),
                 make_shared<tok::Circle>(tok::CircleFields{.x = 1, .y = 2, .radius = 3})}})};
       },
       true,
       join({open,
             redFill,
             square,
             {"PDF_closepath(h)", "PDF_circle(h, 1, 2, 3)", "PDF_closepath(h)", "PDF_fill(h)",
              "PDF_restore(h)"}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture per row keeps the recorded calls and handle numbers of one row out of the
    // next.
    PlayerFixture f;
    auto controller = f.play(onePageScript(f.temp, c.tokens(), c.topdown));
    EXPECT_THAT(drawnCalls(f), ElementsAreArray(c.expected));
    // A depth above 0 here would mean that a stroke-and-fill context was entered but not left.
    EXPECT_EQ(controller->strokeFillDepth, 0);
  }
}

TEST(PlayerShapeTest, AContextWithoutPaintBuildsItsPathsAndOnlyRestores) {
  PlayerFixture f;
  // Two levels are nested: the outer PDF_save and PDF_restore belong to the save token, the inner
  // pair to the context. Without a fill or stroke child the circle's path is built, yet no
  // painting call follows.
  auto save = make_shared<tok::Save>(
      tok::SaveFields{.children = {make_shared<tok::Strokefillcontext>(tok::StrokefillcontextFields{
                          .children = {make_shared<tok::Circle>(
                              tok::CircleFields{.x = 1, .y = 2, .radius = 3})}})}});
  f.play(onePageScript(f.temp, {save}));
  EXPECT_THAT(drawnCalls(f), ElementsAreArray(join({{"PDF_save(h)"},
                                                    open,
                                                    {"PDF_circle(h, 1, 2, 3)", "PDF_closepath(h)",
                                                     "PDF_restore(h)", "PDF_restore(h)"}})));
}

TEST(PlayerShapeTest, AClippingEllipseNeedsRealNumbersForItsReferencePoint) {
  PlayerFixture f;
  // x is the integer 50 while y is the real 60.0, so the error has to name x.
  auto ellipse = make_shared<tok::Ellipse>(tok::EllipseFields{.x = 50, .y = 60.0, .clip = true});
  try {
    f.play(onePageScript(f.temp, {ellipse}));
    FAIL() << "played";
  } catch (const pdflib::JsonTypeError& e) {
    EXPECT_THAT(e.what(), testing::HasSubstr("x must be a real number"));
  }
  // The type check comes before any drawing, so the failed play leaves no path drawn.
  EXPECT_TRUE(f.fake.calls("PDF_draw_path").empty());
}

}  // namespace
