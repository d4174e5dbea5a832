#pragma once

#include <string>
#include <vector>

#include "pkg_pdflib/generator/mixins/graphics_token.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"

namespace pdflib::generator {

// How a shape ends: painted by its flags, or made the clipping path. A clipping circle or
// rectangle clips instead of painting; a clipping ellipse's path object clips on its own, so it
// is painted by its flags but never restores.
enum class ShapeClip { None, ClipPath, ClipObject };

// What shapes and stroke-and-fill contexts share: only the outermost of them saves the graphics
// state and restores it when it ends; nested ones draw into its state.
namespace shape_play {

// The common beginning: save with butt caps and miter joins at depth 0 unless `clip`, then one
// level deeper.
void begin(ScriptController& c, ShapeClip clip);
// The common end, after the path is built: one level up, paint or clip, restore at depth 0.
void end(ScriptController& c, ShapeClip clip, bool mustFill, bool mustStroke);
// fill_stroke, fill, stroke or nothing.
void paint(ScriptController& c, bool mustFill, bool mustStroke);
// The graphics token that a Fill or Stroke marks: the parent, else the grandparent, else none.
ITokenGraphics* target(IToken& paint);
// The numbers of a coordinate text: commas count as blanks, every blank ends an item, an empty
// item is 0, and an odd count gets a 0 appended.
std::vector<double> pointValues(const std::string& points, ScriptableVariable& variable);
// moveto the first pair, lineto every further pair, closepath; nothing without a pair.
void closedPath(ScriptController& c, const std::vector<double>& values);

}  // namespace shape_play

// A shape: opens the common beginning, lets its paint children play, then builds its path
// (buildPath) and ends.
template <class D>
class ShapeToken : public GraphicsPlayerToken<D> {
 public:
  using GraphicsPlayerToken<D>::GraphicsPlayerToken;

  vx::Future<void> onBegin() override {
    shape_play::begin(this->controller(), clipKind());
    return vx::Future<void>::value();
  }
  vx::Future<void> onEnd() override {
    ScriptController& c = this->controller();
    ScriptableVariable variable(JsonMap{}, c);
    buildPath(c, variable);
    shape_play::end(c, clipKind(), this->mustFill, this->mustStroke);
    return vx::Future<void>::value();
  }

 protected:
  virtual ShapeClip clipKind() const { return ShapeClip::None; }
  virtual void buildPath(ScriptController& c, ScriptableVariable& variable) = 0;
};

}  // namespace pdflib::generator
