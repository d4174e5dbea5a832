/*
 * Holds the steps that shape tokens share when they draw: begin and end bracket a shape, paint
 * fills and strokes it, and the rest find the graphics token above a paint token and turn point
 * lists into paths. The nesting is counted in the controller's strokeFillDepth, so each begin
 * needs its end, with the same clip value.
 */
#include "pkg_pdflib/generator/mixins/shape_token.hpp"

#include "pkg_pdflib/generator/controller/script_controller.hpp"

namespace pdflib::generator::shape_play {

void begin(ScriptController& c, ShapeClip clip) {
  // Only the outermost shape without a clip saves the graphics state; a nested shape draws within
  // the state saved by the outer one.
  if (c.strokeFillDepth == 0 && clip == ShapeClip::None) {
    c.wrapper.save();
    c.wrapper.setlinecap(0);
    c.wrapper.setlinejoin(0);
  }
  ++c.strokeFillDepth;
}

void paint(ScriptController& c, bool mustFill, bool mustStroke) {
  if (mustFill && mustStroke) {
    c.wrapper.fill_stroke();
  } else if (mustFill) {
    c.wrapper.fill();
  } else if (mustStroke) {
    c.wrapper.stroke();
  }
}

void end(ScriptController& c, ShapeClip clip, bool mustFill, bool mustStroke) {
  // Counting down first brings the depth back to what begin tested, so restore runs for just the
  // shape that saved.
  --c.strokeFillDepth;
  if (clip == ShapeClip::ClipPath) {
    // The path becomes the clipping area and is not painted, whatever the two flags say.
    c.wrapper.clip();
    return;
  }
  paint(c, mustFill, mustStroke);
  if (c.strokeFillDepth == 0 && clip == ShapeClip::None) c.wrapper.restore();
}

// Looks at the parent and then at the grandparent, no further; the result is null when neither is
// a graphics token.
ITokenGraphics* target(IToken& paint) {
  IToken* parent = paint.parent();
  if (parent == nullptr) return nullptr;
  if (auto* graphics = dynamic_cast<ITokenGraphics*>(parent)) return graphics;
  return dynamic_cast<ITokenGraphics*>(parent->parent());
}

// Commas and blanks separate alike, so "10,20 30,40" gives 10, 20, 30, 40. Each item goes through
// the variable, so it need not be a plain number.
std::vector<double> pointValues(const std::string& points, ScriptableVariable& variable) {
  std::string text = points;
  for (char& ch : text) {
    if (ch == ',') ch = ' ';
  }
  std::vector<double> values;
  std::size_t start = 0;
  while (true) {
    const std::size_t blank = text.find(' ', start);
    const std::string item = text.substr(start, blank == std::string::npos ? blank : blank - start);
    // An empty item counts as 0: ",5" gives 0 and 5.
    values.push_back(item.empty() ? 0.0 : variable.getDouble(Value(item)));
    if (blank == std::string::npos) break;
    start = blank + 1;
  }
  // Values are used in pairs, so a missing last y becomes 0.
  if (values.size() % 2 != 0) values.push_back(0);
  return values;
}

void closedPath(ScriptController& c, const std::vector<double>& values) {
  // Without one full point there is nothing to move to, and no path is started.
  if (values.size() < 2) return;
  c.wrapper.moveto(values[0], values[1]);
  for (std::size_t i = 2; i + 1 < values.size(); i += 2) c.wrapper.lineto(values[i], values[i + 1]);
  c.wrapper.closepath();
}

}  // namespace pdflib::generator::shape_play
