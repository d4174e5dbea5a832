/*
 * Builds reusable vector paths point by point and writes them into the page content as PDF path
 * operators. Steps collect under an integer handle, with coordinates relative to the path's first
 * point, so one path can be drawn at several places. A path begins with handle -1 and grows
 * through the handle returned; drawing reads the stored steps without changing them, until
 * deletion drops both the steps and the origin. Adding points and deleting check no scope, while
 * drawing requires an open page.
 */
#include <cmath>

#include "engine_error.hpp"
#include "pdf_engine.hpp"

namespace pdf_engine {
namespace {

constexpr double kKappa = 0.5522847498307936;  // control distance of a quarter circle

// Starts at the rightmost point and joins four cubic curves, one per quarter, each ending where
// the next begins. With centre (0, 0) and both radii 100, the first runs from (100, 0) through
// controls (100, 55.2) and (55.2, 100) to (0, 100).
void addEllipse(std::vector<PathStep>& steps, double cx, double cy, double rx, double ry) {
  double kx = kKappa * rx, ky = kKappa * ry;
  steps.push_back({'m', {cx + rx, cy}});
  steps.push_back({'c', {cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry}});
  steps.push_back({'c', {cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy}});
  steps.push_back({'c', {cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry}});
  steps.push_back({'c', {cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy}});
  steps.push_back({'h', {}});
}

// "{rgb r g b}", "{cmyk c m y k}" or "{gray g}".
Color parseColor(const OptionList& options, const char* key) {
  std::vector<std::string> items = options.getList(key);
  Color color;
  std::vector<double> values;
  for (size_t i = 1; i < items.size(); ++i) {
    auto number = OptionList::parseNumber(items[i]);
    if (!number) throw EngineError(std::string("Option '") + key + "' has a bad component");
    values.push_back(*number);
  }
  size_t wanted = 0;
  if (!items.empty() && items[0] == "gray") color.space = Color::Space::Gray, wanted = 1;
  if (!items.empty() && items[0] == "rgb") color.space = Color::Space::Rgb, wanted = 3;
  if (!items.empty() && items[0] == "cmyk") color.space = Color::Space::Cmyk, wanted = 4;
  // An empty list or an unknown keyword leaves wanted at 0. The count must match exactly: {rgb 1
  // 0} yields two values against three and throws.
  if (wanted == 0 || values.size() != wanted) {
    throw EngineError(std::string("Option '") + key +
                      "' expects {gray g}, {rgb r g b} or {cmyk c m y k}");
  }
  for (size_t i = 0; i < wanted; ++i) color.c[i] = values[i];
  return color;
}

}  // namespace

int Engine::addPathPoint(int path, double x, double y, std::string_view type,
                         std::string_view optlist) {
  OptionList options = OptionList::parse(optlist);
  options.requireKnown({"svgpath", "radius", "close"});
  if (path != -1 && !paths_.count(path)) {
    throw EngineError("Unknown path handle " + std::to_string(path));
  }
  // The first point of a path is its origin, which PDF_draw_path puts on the reference point;
  // every point of the path counts from it.
  if (path == -1) pathOrigins_[nextHandle_] = {x, y};
  const auto [originX, originY] = path == -1 ? std::pair{x, y} : pathOrigins_.at(path);
  // With origin (100, 200), a later point (150, 260) is stored as (50, 60); drawn at (10, 20) it
  // lands on (60, 80). The first point itself becomes (0, 0).
  x -= originX;
  y -= originY;
  std::vector<PathStep> steps;
  if (type == "move") {
    steps.push_back({'m', {x, y}});
  } else if (type == "line") {
    steps.push_back({'l', {x, y}});
  } else if (type == "addpath") {
    // The SVG path data, moved by the point.
    for (PathStep step : parseSvgPath(options.getString("svgpath"))) {
      // All three pairs are shifted whatever the operator, as drawPath reads only the pairs that
      // the operator uses.
      for (int i = 0; i < 6; i += 2) {
        step.v[i] += x;
        step.v[i + 1] += y;
      }
      steps.push_back(step);
    }
  } else if (type == "ellipse" || type == "circle") {
    std::vector<double> radius = options.getNumbers("radius");
    if (radius.empty() || radius.size() > 2 || radius[0] <= 0 || radius.back() <= 0) {
      throw EngineError("Option 'radius' expects one or two positive numbers");
    }
    // With a single radius, back() is the same element as radius[0], which gives a circle; {30 20}
    // gives rx 30 and ry 20.
    addEllipse(steps, x, y, radius[0], radius.back());
  } else {
    throw EngineError("Unknown path point type '" + std::string(type) + "'");
  }
  // This closing step is stored with the path and so appears in every drawing, unlike the 'close'
  // option of drawPath.
  if (options.boolOr("close", false)) steps.push_back({'h', {}});
  // A new handle is used up only after all checks have passed. The counter also numbers PDI
  // documents and pages, so these share one sequence.
  int handle = path == -1 ? nextHandle_++ : path;
  std::vector<PathStep>& target = paths_[handle];
  target.insert(target.end(), steps.begin(), steps.end());
  return handle;
}

void Engine::drawPath(int path, double x, double y, std::string_view optlist) {
  requireScope(Scope::Page);
  OptionList options = OptionList::parse(optlist);
  options.requireKnown(
      {"fill", "stroke", "clip", "close", "fillcolor", "strokecolor", "linewidth"});
  auto it = paths_.find(path);
  if (it == paths_.end()) throw EngineError("Unknown path handle " + std::to_string(path));
  bool clip = options.boolOr("clip", false);
  bool fill = options.boolOr("fill", false);
  // Stroking is the default only when neither fill nor clip is asked for; an explicit stroke=false
  // with neither of them ends the path unpainted.
  bool stroke = options.boolOr("stroke", !fill && !clip);
  bool close = options.boolOr("close", false);
  // Option values are checked before anything is written, so a bad one throws before save() opens
  // a level.
  std::optional<Color> fillColor, strokeColor;
  if (options.has("fillcolor")) fillColor = parseColor(options, "fillcolor");
  if (options.has("strokecolor")) strokeColor = parseColor(options, "strokecolor");
  std::optional<double> lineWidth = options.tryNumber("linewidth");
  if (options.has("linewidth") && (!lineWidth || *lineWidth < 0)) {
    throw EngineError("Option 'linewidth' must be a number that is not negative");
  }
  // Colours and width stay with this drawing; a clip has to outlive it, so it gets no save level.
  bool ownState = !clip && (fillColor || strokeColor || lineWidth);
  endOpenPath();
  if (ownState) save();
  std::string& out = page_->content;
  // Colour and width must precede the first path operator: PDF does not allow them between path
  // construction and painting.
  if (fillColor) emitColor(*fillColor, false);
  if (strokeColor) emitColor(*strokeColor, true);
  if (lineWidth) {
    appendNumbers({*lineWidth});
    out += "w\n";
  }
  // The path's coordinates are relative to the reference point; a path that does not start
  // with a move starts at its first point.
  bool hasPoint = false;
  // Each step is a copy, so turning a leading 'l' into 'm' leaves the stored path intact for the
  // next drawing.
  for (PathStep step : it->second) {
    if (!hasPoint && step.op == 'l') step.op = 'm';
    // A curve needs a current point, so a leading one gets a move to its own first control point.
    if (!hasPoint && step.op == 'c') {
      appendNumbers({step.v[0] + x, step.v[1] + y});
      out += "m\n";
    }
    hasPoint = hasPoint || step.op != 'h';
    switch (step.op) {
      case 'm':
      case 'l':
        appendNumbers({step.v[0] + x, step.v[1] + y});
        out += step.op == 'm' ? "m\n" : "l\n";
        break;
      case 'c':
        appendNumbers({step.v[0] + x, step.v[1] + y, step.v[2] + x, step.v[3] + y, step.v[4] + x,
                       step.v[5] + y});
        out += "c\n";
        break;
      default:
        out += "h\n";
        break;
    }
  }
  if (close) out += "h\n";
  if (clip) {
    // W only marks the path for clipping; the painting operator after it ends the path and puts
    // the clip into effect. With nothing to paint, n does that.
    out += fill && stroke ? "W B\n" : fill ? "W f\n" : stroke ? "W S\n" : "W n\n";
  } else {
    out += fill && stroke ? "B\n" : fill ? "f\n" : stroke ? "S\n" : "n\n";
  }
  if (ownState) restore();
}

void Engine::deletePath(int path) {
  // erase returns the number of entries removed, so zero means the handle was unknown.
  if (!paths_.erase(path)) throw EngineError("Unknown path handle " + std::to_string(path));
  pathOrigins_.erase(path);
}

}  // namespace pdf_engine
