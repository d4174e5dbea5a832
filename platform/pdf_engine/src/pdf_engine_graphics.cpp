/*
 * Translates path, matrix, line style and transparency calls into content stream operators, and
 * keeps a shadow of what the viewer will hold: matrix and colours in gs, plus flags for an
 * unpainted path, a current point and an open text object. Starting a path ends open text, and
 * paint finishes the path. State calls run endOpenPath, which drops an unpainted path, so state
 * has to be set before a path is built.
 */
#include <cmath>

#include "engine_error.hpp"
#include "pdf_engine.hpp"
#include "pdf_number.hpp"

namespace pdf_engine {
namespace {

constexpr double kPi = 3.14159265358979323846;
double radians(double degrees) { return degrees * kPi / 180.0; }

// Accepts the keyword or its number as text: "round" and "1" both give 1. The order of names
// therefore has to follow the PDF operator values.
int lineStyle(const OptionList& options, const char* key,
              std::initializer_list<const char*> names) {
  std::string value = options.getString(key);
  int index = 0;
  for (const char* name : names) {
    if (value == name || value == std::to_string(index)) return index;
    ++index;
  }
  throw EngineError("Option '" + std::string(key) + "' has the value '" + value + "'");
}

}  // namespace

void Engine::appendNumbers(std::initializer_list<double> numbers) {
  std::string& out = page_->content;
  for (double n : numbers) {
    appendPdfNumber(out, n);
    out += ' ';
  }
}

// A path that was built and never painted is dropped before anything else is written: PDF
// allows only painting operators after path construction.
void Engine::endPath() {
  if (page_->pathOpen) page_->content += "n\n";
  page_->pathOpen = false;
  page_->hasPoint = false;
}

// Consecutive text output shares one text object; anything else ends it.
void Engine::endText() {
  if (page_->textOpen) page_->content += "ET\n";
  page_->textOpen = false;
}

void Engine::endOpenPath() {
  endPath();
  endText();
}

void Engine::userToDefault(double x, double y, double& outX, double& outY) const {
  page_->gs.ctm.apply(x, y, outX, outY);
}

// Writes cm and applies the same change to gs.ctm. The new matrix acts on points before the
// existing one: after translate(10, 0) and scale(2, 2), point (1, 1) becomes (2, 2) and then (12,
// 2).
void Engine::concat(const Matrix& m) {
  endOpenPath();
  appendNumbers({m.a, m.b, m.c, m.d, m.e, m.f});
  page_->content += "cm\n";
  page_->gs.ctm = m.then(page_->gs.ctm);
}

void Engine::save() {
  requireScope(Scope::Page);
  endOpenPath();
  page_->content += "q\n";
  // A copy of the tracked state goes on the stack beside q, so that restore brings back matrix and
  // colours just as the viewer's Q does.
  page_->saved.push_back(page_->gs);
}

void Engine::restore() {
  requireScope(Scope::Page);
  if (page_->saved.empty()) throw EngineError("restore without a matching save on this page");
  endOpenPath();
  page_->content += "Q\n";
  page_->gs = page_->saved.back();
  page_->saved.pop_back();
}

void Engine::translate(double tx, double ty) {
  requireScope(Scope::Page);
  concat({1, 0, 0, 1, tx, ty});
}

// Turns the x axis towards the y axis, so positive angles look counter-clockwise on ordinary pages
// and clockwise on top-down ones, where y points down.
void Engine::rotate(double degrees) {
  requireScope(Scope::Page);
  double r = radians(degrees);
  double c = std::cos(r), s = std::sin(r);
  concat({c, s, -s, c, 0, 0});
}

void Engine::scale(double sx, double sy) {
  requireScope(Scope::Page);
  if (sx == 0 || sy == 0) {
    throw EngineError("Scaling factor 0 (" + pdfNumber(sx) + ", " + pdfNumber(sy) + ")");
  }
  concat({sx, 0, 0, sy, 0, 0});
}

void Engine::skew(double alpha, double beta) {
  requireScope(Scope::Page);
  for (double angle : {alpha, beta}) {
    if (std::fabs(std::cos(radians(angle))) < 1e-9 || std::fabs(angle) >= 90) {
      throw EngineError("Skewing angle " + pdfNumber(angle) + " must lie between -90 and 90");
    }
  }
  // alpha tilts the x axis and beta the y axis: alpha 45 moves (1, 0) to (1, 1).
  concat({1, std::tan(radians(alpha)), std::tan(radians(beta)), 1, 0, 0});
}

void Engine::setLineWidth(double width) {
  requireScope(Scope::Page);
  if (width < 0) throw EngineError("Line width " + pdfNumber(width) + " is negative");
  endOpenPath();
  appendNumbers({width});
  page_->content += "w\n";
}

void Engine::setGraphicsOption(std::string_view optlist) {
  requireScope(Scope::Page);
  OptionList options = OptionList::parse(optlist);
  options.requireKnown(
      {"linecap", "linejoin", "miterlimit", "dasharray", "dashphase", "linewidth"});
  // Operators gather in a local string and join the page only at the end, so an error in any
  // option leaves the content and an open path untouched.
  std::string out;
  auto add = [&out](double value) {
    appendPdfNumber(out, value);
    out += ' ';
  };
  if (options.has("linecap")) {
    add(lineStyle(options, "linecap", {"butt", "round", "projecting"}));
    out += "J\n";
  }
  if (options.has("linejoin")) {
    add(lineStyle(options, "linejoin", {"miter", "round", "bevel"}));
    out += "j\n";
  }
  if (options.has("miterlimit")) {
    double limit = options.getNumber("miterlimit");
    if (limit < 1) throw EngineError("Option 'miterlimit' must be 1 or more");
    add(limit);
    out += "M\n";
  }
  if (options.has("linewidth")) {
    double width = options.getNumber("linewidth");
    if (width < 0) throw EngineError("Option 'linewidth' is negative");
    add(width);
    out += "w\n";
  }
  // Lengths 3 and 2 give "[3 2 ] 0 d". An empty list is let through and means a solid line,
  // whereas all zeros or a negative length are not valid dash patterns.
  if (options.has("dasharray")) {
    std::vector<double> dashes = options.getNumbers("dasharray");
    bool allZero = true;
    for (double d : dashes) {
      if (d < 0) throw EngineError("Option 'dasharray' holds a negative length");
      allZero = allZero && d == 0;
    }
    if (!dashes.empty() && allZero) throw EngineError("Option 'dasharray' holds only zeros");
    out += '[';
    for (double d : dashes) add(d);
    out += "] ";
    add(options.numberOr("dashphase", 0));
    out += "d\n";
  } else if (options.has("dashphase")) {
    throw EngineError("Option 'dashphase' needs 'dasharray' in the same list");
  }
  endOpenPath();
  page_->content += out;
}

int Engine::createGstate(std::string_view optlist) {
  requireScope(Scope::Document, Scope::Page);
  OptionList options = OptionList::parse(optlist);
  options.requireKnown({"opacityfill", "opacitystroke", "blendmode"});
  QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
  dict.replaceKey("/Type", QPDFObjectHandle::newName("/ExtGState"));
  // Names the state by its entries in a fixed order, for example "/ca0.5/BMMultiply", so the order
  // in the option list does not matter.
  std::string key;
  for (auto [option, name] : {std::pair{"opacityfill", "/ca"}, std::pair{"opacitystroke", "/CA"}}) {
    if (!options.has(option)) continue;
    double value = options.getNumber(option);
    if (value < 0 || value > 1) {
      throw EngineError(std::string("Option '") + option + "' must lie between 0 and 1");
    }
    dict.replaceKey(name, QPDFObjectHandle::newReal(value, 6, true));
    key += std::string(name) + pdfNumber(value);
  }
  std::string blend =
      options.keywordOr("blendmode",
                        {"Normal", "Multiply", "Screen", "Overlay", "Darken", "Lighten",
                         "ColorDodge", "ColorBurn", "HardLight", "SoftLight", "Difference",
                         "Exclusion", "Hue", "Saturation", "Color", "Luminosity"},
                        "");
  if (!blend.empty()) {
    dict.replaceKey("/BM", QPDFObjectHandle::newName("/" + blend));
    key += "/BM" + blend;
  }
  // Players make a graphics state per shape; equal ones share one object and handle.
  auto found = doc_->gstateByKey.find(key);
  if (found != doc_->gstateByKey.end()) return found->second;
  // Only a new key reaches this point, so repeats add no object to the file. The handle is the
  // index by which endPage finds the object.
  int handle = static_cast<int>(doc_->gstates.size());
  doc_->gstates.push_back(doc_->pdf.indirect(dict));
  doc_->gstateByKey.emplace(key, handle);
  return handle;
}

void Engine::setGstate(int handle) {
  requireScope(Scope::Page);
  if (handle < 0 || handle >= static_cast<int>(doc_->gstates.size())) {
    throw EngineError("Unknown graphics state handle " + std::to_string(handle));
  }
  endOpenPath();
  page_->content += "/GS" + std::to_string(handle) + " gs\n";
  page_->gstates[handle] = true;
}

void Engine::moveTo(double x, double y) {
  requireScope(Scope::Page);
  endText();
  appendNumbers({x, y});
  page_->content += "m\n";
  page_->pathOpen = page_->hasPoint = true;
  page_->startX = x;
  page_->startY = y;
}

void Engine::lineTo(double x, double y) {
  requireScope(Scope::Page);
  // paint and endPath clear hasPoint, so a line after a state change such as setLineWidth needs a
  // fresh moveTo.
  if (!page_->hasPoint) throw EngineError("lineto without a current point");
  appendNumbers({x, y});
  page_->content += "l\n";
}

// Appends the curves only; the caller must have put the current point at the start angle. A
// negative ry mirrors the arc vertically.
void Engine::curveArc(double x, double y, double rx, double ry, double from, double to) {
  double sweep = to - from;
  // One Bezier curve covers at most 90 degrees: a sweep of 100 takes two of 50. The small
  // subtraction keeps rounding from turning 360 into five segments.
  int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / 90.0 - 1e-9)));
  double step = radians(sweep / segments);
  double a1 = radians(from);
  for (int i = 0; i < segments; ++i) {
    double a2 = a1 + step;
    // Distance of the control points along the tangents, as a share of the radius; about 0.5523
    // for a quarter circle.
    double k = 4.0 / 3.0 * std::tan((a2 - a1) / 4.0);
    double c1 = std::cos(a1), s1 = std::sin(a1), c2 = std::cos(a2), s2 = std::sin(a2);
    appendNumbers({x + rx * (c1 - k * s1), y + ry * (s1 + k * c1), x + rx * (c2 + k * s2),
                   y + ry * (s2 - k * c2), x + rx * c2, y + ry * s2});
    page_->content += "c\n";
    a1 = a2;
  }
}

void Engine::arc(double x, double y, double r, double alpha, double beta, bool clockwise) {
  requireScope(Scope::Page);
  if (r < 0) throw EngineError("Arc radius " + pdfNumber(r) + " is negative");
  // beta is moved by full turns until it follows alpha in the drawing direction by at most 360.
  // Counter-clockwise from 270 to 90 becomes 270 to 450, a sweep of 180; clockwise from 0 to 90
  // becomes 0 to -270.
  if (clockwise) {
    while (beta > alpha) beta -= 360;
    while (alpha - beta > 360) beta += 360;
  } else {
    while (beta < alpha) beta += 360;
    while (beta - alpha > 360) beta -= 360;
  }
  endText();
  // Angles run counter-clockwise as seen on the page, on top-down pages too: there the y axis
  // points down, so the arc is mirrored into it.
  double ry = page_->topdown ? -r : r;
  double startX = x + r * std::cos(radians(alpha));
  double startY = y + ry * std::sin(radians(alpha));
  appendNumbers({startX, startY});
  // With a current point the arc is joined to it by a straight line; otherwise it starts a path of
  // its own.
  if (page_->hasPoint) {
    page_->content += "l\n";
  } else {
    page_->content += "m\n";
    page_->startX = startX;
    page_->startY = startY;
  }
  page_->pathOpen = page_->hasPoint = true;
  if (beta != alpha) curveArc(x, y, r, ry, alpha, beta);
}

void Engine::circle(double x, double y, double r) {
  requireScope(Scope::Page);
  if (r < 0) throw EngineError("Circle radius " + pdfNumber(r) + " is negative");
  ellipse(x, y, r, r);
}

// Starts with its own m operator, so it does not connect to an earlier point. A full ellipse is
// symmetric, so top-down pages need no mirrored radius here.
void Engine::ellipse(double x, double y, double rx, double ry) {
  requireScope(Scope::Page);
  if (rx < 0 || ry < 0) throw EngineError("Ellipse radius is negative");
  endText();
  appendNumbers({x + rx, y});
  page_->content += "m\n";
  curveArc(x, y, rx, ry, 0, 360);
  page_->content += "h\n";
  page_->pathOpen = page_->hasPoint = true;
  page_->startX = x + rx;
  page_->startY = y;
}

void Engine::closePath() {
  requireScope(Scope::Page);
  // Closing leaves pathOpen set, because the path still has to be painted.
  if (!page_->pathOpen) return;
  page_->content += "h\n";
}

void Engine::paint(const char* op) {
  requireScope(Scope::Page);
  if (!page_->pathOpen) return;  // nothing built: nothing to paint
  page_->content += op;
  page_->content += '\n';
  page_->pathOpen = page_->hasPoint = false;
}

}  // namespace pdf_engine
