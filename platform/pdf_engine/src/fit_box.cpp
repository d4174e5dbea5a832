/*
 * Turns fitting options into the matrices that put an object on a page. The option reader checks
 * the values and stores them as plain fields, with defaults where a key is absent; the placement
 * step works from those fields and changes none of them. It turns the object, scales it, shifts it
 * within the box and last rotates and moves the whole to the reference point.
 */
#include "fit_box.hpp"

#include <algorithm>
#include <cmath>

#include "engine_error.hpp"

namespace pdf_engine {
namespace {

constexpr double kPi = 3.14159265358979323846;

// One keyword of a position: horizontal keywords set x, vertical ones y; center sets neither.
void positionWord(const std::string& word, std::optional<double>& x, std::optional<double>& y) {
  if (word == "left")
    x = 0;
  else if (word == "right")
    x = 100;
  else if (word == "bottom")
    y = 0;
  else if (word == "top")
    y = 100;
  else if (word != "center" && word != "middle") {
    throw EngineError("Option 'position' has the value '" + word + "'");
  }
}

void readPosition(const OptionList& options, double& outX, double& outY) {
  std::vector<std::string> items = options.getList("position");
  if (items.empty() || items.size() > 2)
    throw EngineError("Option 'position' expects one or two values");
  std::vector<std::optional<double>> numbers;
  for (const auto& item : items) numbers.push_back(OptionList::parseNumber(item));
  // Numbers and keywords do not mix: "50 top" fails this test, and positionWord then throws on
  // "50". A single number serves both axes.
  if (numbers[0] && (items.size() == 1 || numbers[1])) {
    outX = *numbers[0];
    outY = items.size() == 1 ? *numbers[0] : *numbers[1];
    return;
  }
  // Keywords: "center" alone centres both ways; a missing direction is centred.
  std::optional<double> x, y;
  // Each word sets its own axis, so "top left" and "left top" both give 0 and 100.
  for (const auto& item : items) positionWord(item, x, y);
  outX = x.value_or(50);
  outY = y.value_or(50);
}

}  // namespace

FitBox FitBox::from(const OptionList& options) {
  FitBox fit;
  if (options.has("boxsize")) {
    std::vector<double> box = options.getNumbers("boxsize");
    if (box.size() != 2 || box[0] < 0 || box[1] < 0) {
      throw EngineError("Option 'boxsize' expects two numbers that are not negative");
    }
    fit.boxWidth = box[0];
    fit.boxHeight = box[1];
  }
  if (options.has("position")) readPosition(options, fit.positionX, fit.positionY);
  fit.fitmethod =
      options.keywordOr("fitmethod", {"nofit", "clip", "auto", "slice", "meet", "entire"}, "nofit");
  std::string orientate =
      options.keywordOr("orientate", {"north", "east", "south", "west"}, "north");
  fit.orientate = orientate == "west"    ? 90
                  : orientate == "south" ? 180
                  : orientate == "east"  ? 270
                                         : 0;
  fit.rotate = options.numberOr("rotate", 0);
  if (options.has("scale")) {
    std::vector<double> scale = options.getNumbers("scale");
    // The empty test comes first, as scale[0] and back() need an element. With one number both are
    // that element.
    if (scale.empty() || scale.size() > 2 || scale[0] == 0 || scale.back() == 0) {
      throw EngineError("Option 'scale' expects one or two numbers other than 0");
    }
    fit.scaleX = scale[0];
    fit.scaleY = scale.back();
  }
  return fit;
}

FitBox::Placement FitBox::place(double x, double y, double width, double height) const {
  Placement result;
  // Turned by orientate, the object keeps its lower-left corner at the origin.
  Matrix turn;
  double w = width, h = height;
  switch (orientate) {
    case 90:
      // A 200 by 100 object sends (x, y) to (100 - y, x) and fills 100 by 200, hence the swap.
      turn = {0, 1, -1, 0, height, 0};
      std::swap(w, h);
      break;
    case 180:
      turn = {-1, 0, 0, -1, width, height};
      break;
    case 270:
      turn = {0, -1, 1, 0, 0, width};
      std::swap(w, h);
      break;
    default:
      break;
  }
  double sx = scaleX, sy = scaleY;
  // A box with a zero side counts as no box; positive w and h keep the divisions below from
  // dividing by zero.
  bool hasBox = boxWidth > 0 && boxHeight > 0 && w > 0 && h > 0;
  if (hasBox) {
    // Box 100 by 100, object 200 by 50: fx is 0.5 and fy 2, so meet gives 100 by 25 and slice 400
    // by 100.
    double fx = boxWidth / w, fy = boxHeight / h;
    if (fitmethod == "meet") {
      sx = sy = std::min(fx, fy);
    } else if (fitmethod == "slice") {
      sx = sy = std::max(fx, fy);
    } else if (fitmethod == "entire") {
      sx = fx;
      sy = fy;
    } else if (fitmethod == "auto") {
      // Shrunk to the box only when it does not fit as it is.
      if (w * scaleX > boxWidth || h * scaleY > boxHeight) sx = sy = std::min(fx, fy);
    }
  }
  result.width = w * sx;
  result.height = h * sy;
  result.scaleX = sx;
  result.scaleY = sy;
  double bw = hasBox ? boxWidth : 0, bh = hasBox ? boxHeight : 0;
  // Without a box the free space is minus the object's size, so position 50 centres it on the
  // reference point.
  double offsetX = (bw - result.width) * positionX / 100.0;
  double offsetY = (bh - result.height) * positionY / 100.0;
  double c = std::cos(rotate * kPi / 180.0), s = std::sin(rotate * kPi / 180.0);
  result.boxMatrix = Matrix{c, s, -s, c, x, y};
  // Rotation comes last, so box, offset and object turn together about the reference point.
  result.matrix = turn.then(Matrix{sx, 0, 0, sy, offsetX, offsetY}).then(result.boxMatrix);
  result.clip = hasBox && (fitmethod == "clip" || fitmethod == "slice");
  result.clipWidth = bw;
  result.clipHeight = bh;
  return result;
}

}  // namespace pdf_engine
