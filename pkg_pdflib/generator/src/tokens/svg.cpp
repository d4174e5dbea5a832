/*
 * Places an SVG graphic in a box on the page. onBegin saves the graphics state, finds the file,
 * loads the graphic or takes it from the handles in dictData, and lets placed_file position the
 * box before fit_graphics draws into it. onEnd restores the state.
 */
#include "pkg_pdflib/generator/tokens/svg.hpp"

#include "pkg_pdflib/extensions/number_text.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"
#include "placed_file.hpp"

namespace pdflib::generator {

vx::Future<void> Svg::onBegin() {
  ScriptController& c = controller();
  PdflibWrapper& w = c.wrapper;
  // onEnd restores without a condition, so the save has to come before the return for a missing
  // file.
  w.save();
  const std::string file = placed_file::filename(c, filename, false);
  if (!c.canLocateFileResource(file)) return placed_file::reportMissing(c, file);
  const std::string path = c.locateFileResource(file);

  DictData::Handle handle;
  // The cache key is the token's name, not the path: a second Svg with the same name reuses the
  // first handle. Unnamed graphics are loaded each time.
  if (!name.empty()) {
    if (const DictData::Handle* known = c.dictData.graphicsHandles.find(name)) {
      handle = *known;
    } else {
      handle = w.load_graphics(path);
      c.dictData.graphicsHandles.set(name, handle);
    }
  } else {
    handle = w.load_graphics(path);
  }

  ScriptableVariable variable(JsonMap{}, c);
  const double px = variable.getDouble(x);
  const double py = variable.getDouble(y);
  const double boxWidth = variable.getDouble(SvgFields::width);
  const double boxHeight = variable.getDouble(SvgFields::height);
  const double opacity = variable.getDouble(alpha);
  const double angle = variable.getDouble(rotate);
  const std::string o = variable.getOptions(options);
  const auto insets = placed_file::borderInsets(SvgFields::children, variable);
  const std::string box = placed_file::boxsize(boxWidth, boxHeight, insets);
  placed_file::placeInBox(
      c, {.x = px, .y = py, .angle = angle, .opacity = opacity, .insets = insets},
      SvgFields::children, variable, [&] { w.fit_graphics(handle, o + " " + box); });
  return vx::Future<void>::value();
}

vx::Future<void> Svg::onEnd() {
  controller().wrapper.restore();
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
