/*
 * Builds small SVG texts for icons that are drawn in code and hands them out by enum member.
 * Low-level helpers each return one SVG element as text, the group functions combine those into a
 * body, and svg() wraps the body in the shared root element. build() runs once, on the first
 * lookup, and fills a map that is not changed afterwards, so ownDrawing() can return pointers into
 * it. Coordinates are in the 24 x 24 units of the root's viewBox, with y growing downwards. An
 * element that sets no fill or stroke of its own inherits those of the root, which means an
 * outline without filling.
 */
#include "vx_own_drawings.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>

namespace {

// The frame every line drawing of the kit shares: 24 x 24, round strokes 2 wide.
const char* const kHead =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\" "
    "fill=\"none\" stroke=\"#000000\" stroke-width=\"2\" stroke-linecap=\"round\" "
    "stroke-linejoin=\"round\">";

std::string num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// The inherited stroke is centred on the edge, so the ink reaches 1 unit beyond the given box:
// rect(3, 3, 18, 18) inks from 2 to 22. Leave at least that much room to the border of the
// viewBox.
std::string rect(double x, double y, double w, double h, double r = 1) {
  return "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" +
         num(h) + "\" rx=\"" + num(r) + "\"/>";
}
// The stroke is switched off, so the ink covers exactly w x h. With the inherited stroke the block
// would grow by 1 on each side and eat into the gaps that callers leave.
std::string filledRect(double x, double y, double w, double h) {
  return "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" +
         num(h) + "\" fill=\"#000000\" stroke=\"none\"/>";
}
std::string dashedRect(double x, double y, double w, double h) {
  return "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" +
         num(h) + "\" stroke-dasharray=\"2 2\"/>";
}
std::string line(double x1, double y1, double x2, double y2) {
  return "<path d=\"M" + num(x1) + " " + num(y1) + "L" + num(x2) + " " + num(y2) + "\"/>";
}
// Only the fill is set; the root's stroke still applies and adds 1 to the radius, so the default
// 2.5 shows as a disc of radius 3.5.
std::string dot(double x, double y, double r = 2.5) {
  return "<circle cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" r=\"" + num(r) +
         "\" fill=\"#000000\"/>";
}
std::string circle(double x, double y, double r) {
  return "<circle cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" r=\"" + num(r) + "\"/>";
}
std::string path(const std::string& d) { return "<path d=\"" + d + "\"/>"; }
// An arrow from (x1, y1) to (x2, y2) with a head of 3.
std::string arrow(double x1, double y1, double x2, double y2) {
  // Example: arrow(12, 17, 12, 7) has dx 0 and dy -10, so the unit vector is (0, -1) and the
  // head's base is (12, 10). Stepping 3 to either side gives the head path M15 10 L12 7 L9 10,
  // which points up.
  const double dx = x2 - x1, dy = y2 - y1;
  // The sum of the absolute parts equals the length only while one of them is 0. The lower bound
  // keeps an arrow of no length from dividing by zero; its direction then becomes (0, 0).
  const double len = std::max(1e-9, std::abs(dx) + std::abs(dy));
  const double ux = dx / len, uy = dy / len;  // axis-aligned arrows only
  const double hx = x2 - ux * 3, hy = y2 - uy * 3;
  return line(x1, y1, x2, y2) +
         path("M" + num(hx - uy * 3) + " " + num(hy + ux * 3) + "L" + num(x2) + " " + num(y2) +
              "L" + num(hx + uy * 3) + " " + num(hy - ux * 3));
}
std::string slash() { return line(3, 3, 21, 21); }
// The root carries the drawing's only stroke-width. VXSvgIcon::withStrokeWidth replaces the first
// one it finds and the table test accepts no second, so a body must not bring its own.
std::string svg(const std::string& body) { return std::string(kHead) + body + "</svg>"; }

// Positions on a 3 x 3 grid: 0 start, 1 centre, 2 end.
double at(int i, double lo, double hi) { return lo + (hi - lo) * i / 2.0; }

// A frame with a dot at one of the nine anchor points.
std::string anchor(int col, int row) {
  // The dot's centre lies on the outline itself for 0 and 2: anchor(2, 0) puts it at (20, 4), the
  // top right corner, and anchor(1, 1) at (12, 12).
  return svg(rect(4, 4, 16, 16) + dot(at(col, 4, 20), at(row, 4, 20)));
}
// A frame with a guide line across at one horizontal (vertical line) or vertical position.
std::string anchorLine(bool vertical, int i) {
  // The flag names the axis along which the line moves, not the line's own direction:
  // anchorLine(true, 0) draws the horizontal line from (2, 4) to (22, 4). The line sticks out 2
  // units beyond the frame at both ends.
  const double p = at(i, 4, 20);
  return svg(dashedRect(4, 4, 16, 16) +
             (vertical ? line(2, p, 22, p) + dot(12, p, 2) : line(p, 2, p, 22) + dot(p, 12, 2)));
}
// A sheet with a page placed at one of the nine positions.
std::string imposition(int col, int row) {
  // at() gives the block's left and top edge, not its centre. The steps are 6, 9 and 12, so a
  // block 6 wide ends at 18 at the latest and keeps 3 units to the sheet's outline at 21.
  return svg(rect(3, 3, 18, 18) + filledRect(at(col, 6, 12), at(row, 6, 12), 6, 6));
}
// The page is a strip along one inner side of the sheet. Any character other than the four sides,
// such as the 'c' passed by build(), gives a centred square.
std::string impositionSide(char side) {
  std::string page;
  switch (side) {
    case 'l':
      page = filledRect(6, 6, 5, 12);
      break;
    case 'r':
      page = filledRect(13, 6, 5, 12);
      break;
    case 't':
      page = filledRect(6, 6, 12, 5);
      break;
    case 'b':
      page = filledRect(6, 13, 12, 5);
      break;
    default:
      page = filledRect(8, 8, 8, 8);
      break;
  }
  return svg(rect(3, 3, 18, 18) + page);
}
// A page whose head (the small bar) points up (true) or down.
std::string page(double x, double y, double w, double h, bool headUp) {
  // The bar is 1.2 high. It starts 2 below the top edge, or 3 above the bottom edge so that it
  // ends 1.8 before it.
  const double barY = headUp ? y + 2 : y + h - 3;
  return rect(x, y, w, h) + filledRect(x + 2, barY, w - 4, 1.2);
}
// Mode 's' puts two pages side by side, any other value stacks them, and only 'f' keeps the upper
// page's head up. The pages lie 1 unit apart around the centre. A narrow stacked pair is the
// tightest fit: the upper page starts at 12 - 10 - 0.5 = 1.5 and the lower one ends at 22.5, which
// leaves just enough room for the stroke.
std::string facing(bool wide, char mode) {
  const double w = wide ? 9 : 7, h = wide ? 7 : 10;
  if (mode == 's')
    return svg(page(12 - w - 0.5, 12 - h / 2, w, h, true) + page(12.5, 12 - h / 2, w, h, true));
  // Head to head: the upper page is turned, both heads meet in the middle.
  return svg(page(12 - w / 2, 12 - h - 0.5, w, h, mode == 'f') +
             page(12 - w / 2, 12.5, w, h, true));
}
// Four cells start at 6 and 13 and are 5 wide, so a gap from 11 to 13 remains and the dividing
// line at 12 runs through its middle. Mode 'c' draws the vertical line, 'r' the horizontal one,
// and any other value draws none.
std::string distribution(bool black, char mode) {
  std::string body = rect(3, 3, 18, 18);
  for (int c = 0; c < 2; ++c) {
    for (int r = 0; r < 2; ++r) {
      const double x = 6 + c * 7, y = 6 + r * 7;
      body += black ? filledRect(x, y, 5, 5) : rect(x, y, 5, 5, 0.5);
    }
  }
  if (mode == 'c') body += line(12, 4, 12, 20);
  if (mode == 'r') body += line(4, 12, 20, 12);
  return svg(body);
}
std::string flowStart(bool grid, bool right, bool bottom) {
  std::string body = rect(3, 3, 18, 18);
  if (grid) body += line(12, 3, 12, 21) + line(3, 12, 21, 12);
  // The dot marks the starting corner and the arrow leaves it horizontally towards the other side;
  // bottom only moves both down. On the left the dot sits at 7 and the arrow runs from 10 to 16,
  // on the right the dot sits at 17 and the arrow runs from 14 to 8.
  const double x = right ? 17 : 7, y = bottom ? 17 : 7;
  body += dot(x, y, 2.2);
  body += arrow(x + (right ? -3 : 3), y, x + (right ? -9 : 9), y);
  return svg(body);
}
// Weight 'l' dashes the frame and 'b' lengthens the ticks and adds end bars; any other weight is
// the normal form. Edges 'x' and 'y' choose the pair of sides that get ticks, and any other value
// strikes the frame through instead.
std::string location(char edges, char weight) {
  std::string body = weight == 'l' ? dashedRect(5, 5, 14, 14) : rect(5, 5, 14, 14);
  // The ticks grow outwards from the frame at 5 and 19. The big ones reach 5 - 4 = 1 and 19 + 4 =
  // 23, which is where the end bars are drawn, so the two must change together.
  const double len = weight == 'b' ? 4 : 2.5;
  if (edges == 'x') {
    body += line(5 - len, 12, 5, 12) + line(19, 12, 19 + len, 12);
    if (weight == 'b') body += line(1, 9, 1, 15) + line(23, 9, 23, 15);
  } else if (edges == 'y') {
    body += line(12, 5 - len, 12, 5) + line(12, 19, 12, 19 + len);
    if (weight == 'b') body += line(9, 1, 15, 1) + line(9, 23, 15, 23);
  } else {
    body += slash();
  }
  return svg(body);
}
// North is up, towards smaller y. Any letter other than 'n', 's' and 'e' points west.
std::string orientate(char to) {
  std::string a;
  switch (to) {
    case 'n':
      a = arrow(12, 17, 12, 7);
      break;
    case 's':
      a = arrow(12, 7, 12, 17);
      break;
    case 'e':
      a = arrow(7, 12, 17, 12);
      break;
    default:
      a = arrow(17, 12, 7, 12);
      break;
  }
  return svg(rect(3, 3, 18, 18) + a);
}

std::unordered_map<VXIcons, VXLucideIconsSvg> build() {
  std::unordered_map<VXIcons, VXLucideIconsSvg> d;
  // emplace keeps the first entry of a key, so a second put for the same member would be dropped
  // silently.
  auto put = [&d](VXIcons icon, const char* name, std::string text) {
    d.emplace(icon, VXLucideIconsSvg{name, std::move(text)});
  };
  put(VXIcons::anchorLeftTop, "anchor-left-top", anchor(0, 0));
  put(VXIcons::anchorCenterTop, "anchor-center-top", anchor(1, 0));
  put(VXIcons::anchorRightTop, "anchor-right-top", anchor(2, 0));
  put(VXIcons::anchorLeftCenter, "anchor-left-center", anchor(0, 1));
  put(VXIcons::anchorCenterCenter, "anchor-center-center", anchor(1, 1));
  put(VXIcons::anchorRightCenter, "anchor-right-center", anchor(2, 1));
  put(VXIcons::anchorLeftBottom, "anchor-left-bottom", anchor(0, 2));
  put(VXIcons::anchorCenterBottom, "anchor-center-bottom", anchor(1, 2));
  put(VXIcons::anchorRightBottom, "anchor-right-bottom", anchor(2, 2));
  put(VXIcons::anchorHLeft, "anchor-h-left", anchorLine(false, 0));
  put(VXIcons::anchorHCenter, "anchor-h-center", anchorLine(false, 1));
  put(VXIcons::anchorHRight, "anchor-h-right", anchorLine(false, 2));
  put(VXIcons::anchorVTop, "anchor-v-top", anchorLine(true, 0));
  put(VXIcons::anchorVCenter, "anchor-v-center", anchorLine(true, 1));
  put(VXIcons::anchorVBottom, "anchor-v-bottom", anchorLine(true, 2));
  put(VXIcons::bleed, "bleed", svg(dashedRect(2, 2, 20, 20) + rect(6, 6, 12, 12)));
  // Four corner marks, shared by the on and the off sign so that the two differ only in the
  // middle: a page or a slash.
  const std::string marks = path("M3 7h4V3M17 3v4h4M21 17h-4v4M7 21v-4H3");
  put(VXIcons::cropmarksOn, "cropmarks-on", svg(marks + rect(8, 8, 8, 8, 0.5)));
  put(VXIcons::cropmarksOff, "cropmarks-off", svg(marks + slash()));
  put(VXIcons::distribution, "distribution", distribution(false, 'n'));
  put(VXIcons::distributionColumns, "distribution-columns", distribution(false, 'c'));
  put(VXIcons::distributionRows, "distribution-rows", distribution(false, 'r'));
  put(VXIcons::distributionBlack, "distribution-black", distribution(true, 'n'));
  put(VXIcons::distributionBlackColumns, "distribution-black-columns", distribution(true, 'c'));
  put(VXIcons::distributionBlackRows, "distribution-black-rows", distribution(true, 'r'));
  put(VXIcons::facingSideBySide, "facing-side-by-side", facing(false, 's'));
  put(VXIcons::facingHeadToHead, "facing-head-to-head", facing(false, 'h'));
  put(VXIcons::facingHeadToFoot, "facing-head-to-foot", facing(false, 'f'));
  put(VXIcons::facingWideSideBySide, "facing-wide-side-by-side", facing(true, 's'));
  put(VXIcons::facingWideHeadToHead, "facing-wide-head-to-head", facing(true, 'h'));
  put(VXIcons::facingWideHeadToFoot, "facing-wide-head-to-foot", facing(true, 'f'));
  // Two rows read in the same direction, joined by a diagonal from the end of the first to the
  // start of the second. The vertical sign below is the same drawing with x and y swapped.
  put(VXIcons::flowdirectionHorizontal, "flowdirection-horizontal",
      svg(arrow(4, 7, 20, 7) + path("M20 7 4 17") + arrow(4, 17, 20, 17)));
  put(VXIcons::flowdirectionVertical, "flowdirection-vertical",
      svg(arrow(7, 4, 7, 20) + path("M7 20 17 4") + arrow(17, 4, 17, 20)));
  put(VXIcons::flowstartTopLeft, "flowstart-top-left", flowStart(false, false, false));
  put(VXIcons::flowstartTopRight, "flowstart-top-right", flowStart(false, true, false));
  put(VXIcons::flowstartBottomLeft, "flowstart-bottom-left", flowStart(false, false, true));
  put(VXIcons::flowstartBottomRight, "flowstart-bottom-right", flowStart(false, true, true));
  put(VXIcons::flowstartGridTopLeft, "flowstart-grid-top-left", flowStart(true, false, false));
  put(VXIcons::flowstartGridTopRight, "flowstart-grid-top-right", flowStart(true, true, false));
  put(VXIcons::flowstartGridBottomLeft, "flowstart-grid-bottom-left", flowStart(true, false, true));
  put(VXIcons::flowstartGridBottomRight, "flowstart-grid-bottom-right",
      flowStart(true, true, true));
  put(VXIcons::impositionLeftTop, "imposition-left-top", imposition(0, 0));
  put(VXIcons::impositionCenterTop, "imposition-center-top", imposition(1, 0));
  put(VXIcons::impositionRightTop, "imposition-right-top", imposition(2, 0));
  put(VXIcons::impositionLeftCenter, "imposition-left-center", imposition(0, 1));
  put(VXIcons::impositionCenterCenter, "imposition-center-center", imposition(1, 1));
  put(VXIcons::impositionRightCenter, "imposition-right-center", imposition(2, 1));
  put(VXIcons::impositionLeftBottom, "imposition-left-bottom", imposition(0, 2));
  put(VXIcons::impositionCenterBottom, "imposition-center-bottom", imposition(1, 2));
  put(VXIcons::impositionRightBottom, "imposition-right-bottom", imposition(2, 2));
  put(VXIcons::impositionLeft, "imposition-left", impositionSide('l'));
  put(VXIcons::impositionRight, "imposition-right", impositionSide('r'));
  put(VXIcons::impositionTop, "imposition-top", impositionSide('t'));
  put(VXIcons::impositionBottom, "imposition-bottom", impositionSide('b'));
  put(VXIcons::impositionCenter, "imposition-center", impositionSide('c'));
  // Both arrows start at the centre and point at the inner edges of the blocks, which end at 8 and
  // begin again at 16.
  put(VXIcons::interspaceHorizontal, "interspace-horizontal",
      svg(rect(2, 6, 6, 12) + rect(16, 6, 6, 12) + arrow(12, 12, 14, 12) + arrow(12, 12, 10, 12)));
  put(VXIcons::interspaceVertical, "interspace-vertical",
      svg(rect(6, 2, 12, 6) + rect(6, 16, 12, 6) + arrow(12, 12, 12, 14) + arrow(12, 12, 12, 10)));
  put(VXIcons::interspace, "interspace",
      svg(rect(2, 2, 8, 8) + rect(14, 2, 8, 8) + rect(2, 14, 8, 8) + rect(14, 14, 8, 8)));
  put(VXIcons::locationLeftRight, "location-left-right", location('x', 'n'));
  put(VXIcons::locationTopBottom, "location-top-bottom", location('y', 'n'));
  put(VXIcons::locationBigLeftRight, "location-big-left-right", location('x', 'b'));
  put(VXIcons::locationBigTopBottom, "location-big-top-bottom", location('y', 'b'));
  put(VXIcons::locationLightLeftRight, "location-light-left-right", location('x', 'l'));
  put(VXIcons::locationLightTopBottom, "location-light-top-bottom", location('y', 'l'));
  put(VXIcons::locationNone, "location-none", location('n', 'n'));
  put(VXIcons::locationLightNone, "location-light-none", location('n', 'l'));
  put(VXIcons::orientateNorth, "orientate-north", orientate('n'));
  put(VXIcons::orientateSouth, "orientate-south", orientate('s'));
  put(VXIcons::orientateEast, "orientate-east", orientate('e'));
  put(VXIcons::orientateWest, "orientate-west", orientate('w'));
  put(VXIcons::pageboxes, "pageboxes",
      svg(rect(2, 2, 20, 20) + rect(5, 5, 14, 14) + dashedRect(8, 8, 8, 8)));
  put(VXIcons::pageboxesNo, "pageboxes-no", svg(rect(2, 2, 20, 20) + rect(6, 6, 12, 12) + slash()));
  put(VXIcons::positionLandscape, "position-landscape", svg(page(3, 6, 18, 12, true)));
  put(VXIcons::positionPortrait, "position-portrait", svg(page(6, 3, 12, 18, true)));
  // The two rotate signs mirror each other at x = 12: each x becomes 24 - x, horizontal steps
  // change their sign, and the arc's sweep flag flips. Change them as a pair.
  put(VXIcons::rotateLeft, "rotate-left",
      svg(path("M4 12a8 8 0 1 0 2.3-5.7L4 8.6") + path("M4 3v5.6h5.6")));
  put(VXIcons::rotateRight, "rotate-right",
      svg(path("M20 12a8 8 0 1 1-2.3-5.7L20 8.6") + path("M20 3v5.6h-5.6")));
  // The same picture as the portrait position above, stored under its own member and name.
  put(VXIcons::typeSingleSided, "type-single-sided", svg(page(6, 3, 12, 18, true)));
  // Outlines have no filling, so the lines of the back sheet remain visible through the front
  // page.
  put(VXIcons::typeDoubleSided, "type-double-sided",
      svg(rect(8, 2, 12, 16) + page(4, 6, 12, 16, true)));

  // A gear: eight teeth round a ring.
  put(VXIcons::gear, "gear",
      svg(circle(12, 12, 3) +
          path("M12 2v3M12 19v3M2 12h3M19 12h3M4.9 4.9l2.1 2.1M17 17l2.1 2.1M4.9 19.1 7 17M17 "
               "7l2.1-2.1") +
          circle(12, 12, 7)));
  put(VXIcons::keyEnter, "key-enter", svg(path("M20 4v7a4 4 0 0 1-4 4H4") + path("m9 10-5 5 5 5")));
  put(VXIcons::savePdf, "save-pdf",
      svg(path("M14 2H6a2 2 0 0 0-2 2v16a2 2 0 0 0 2 2h12a2 2 0 0 0 2-2V8z") + path("M14 2v6h6") +
          arrow(12, 10, 12, 18) + line(8, 19, 16, 19)));
  put(VXIcons::keyComma, "key-comma",
      svg(rect(2, 4, 20, 16, 2) + path("M12.5 12.5v1.5a2 2 0 0 1-2 2") + dot(12.5, 12.5, 1.2)));
  put(VXIcons::overline, "overline", svg(line(5, 3, 19, 3) + circle(12, 14, 6)));
  // The line from 6 to 6.01 is there for its round caps: it shows as a dot as wide as the stroke,
  // like an indicator lamp.
  put(VXIcons::scanner, "scanner",
      svg(rect(2, 12, 20, 8, 2) + path("M4 12 20 5") + line(6, 16, 6.01, 16) +
          line(10, 16, 18, 16)));
  return d;
}

}  // namespace

// The pointer refers to an element of the static map, so the caller does not own it and may keep
// it while the program runs. C++ initialises the static once even when several threads make the
// first call together.
const VXLucideIconsSvg* ownDrawing(VXIcons icon) {
  static const auto drawings = build();
  auto it = drawings.find(icon);
  return it == drawings.end() ? nullptr : &it->second;
}
