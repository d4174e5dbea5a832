/*
 * Places an image file in a box on the page. The begin saves the graphics state, finds and loads
 * the file, assembles the fit options and lets placed_file position the box and run the drawing
 * callback; the end restores the state. A file that cannot be located is reported and nothing is
 * drawn.
 */
#include "pkg_pdflib/generator/tokens/image.hpp"

#include "pkg_core/string_extension.hpp"
#include "pkg_pdflib/extensions/number_text.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"
#include "placed_file.hpp"

namespace pdflib::generator {

namespace {

// Text made only of whitespace gives an empty string; " a b " gives "a b".
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

vx::Future<void> Image::onBegin() {
  ScriptController& c = controller();
  PdflibWrapper& w = c.wrapper;
  // Saved before the early return for a missing file, so that the restore in onEnd has its
  // counterpart in that case too.
  w.save();
  const std::string file = placed_file::filename(c, filename, false);
  if (!c.canLocateFileResource(file)) return placed_file::reportMissing(c, file);
  const std::string path = c.locateFileResource(file);

  DictData::Handle handle;
  // Only named images are kept for reuse. The name alone is the key, so a later image of the same
  // name takes the stored handle whatever its file.
  if (StringExtension::isNotBlank(this->name)) {
    if (const DictData::Handle* known = c.dictData.imageHandles.find(this->name)) {
      handle = *known;
    } else {
      handle = w.load_image(path);
      c.dictData.imageHandles.set(this->name, handle);
    }
  } else {
    handle = w.load_image(path);
  }

  ScriptableVariable variable(JsonMap{}, c);
  std::string o =
      variable.getOptions(options.isNull() ? Value(std::string("fitmethod=auto")) : options);
  // With options "fitmethod=auto" and the name logo, the list becomes "fitmethod=auto
  // matchbox={name={logo}}".
  if (!this->name.empty()) o = trimmed(o + " matchbox={name={" + this->name + "}}");
  const double alpha = ImageFields::alpha.isNull() ? 1.0 : variable.getDouble(ImageFields::alpha);
  const double angle = variable.getDouble(rotate);
  const double factor = variable.getDouble(scale);
  const double px = variable.getDouble(x);
  const double py = variable.getDouble(y);
  const double boxWidth = variable.getDouble(ImageFields::width);
  const double boxHeight = variable.getDouble(ImageFields::height);

  const auto insets = placed_file::borderInsets(ImageFields::children, variable);
  const std::string box = placed_file::boxsize(boxWidth, boxHeight, insets);
  placed_file::placeInBox(
      c, {.x = px, .y = py, .angle = angle, .scale = factor, .opacity = alpha, .insets = insets},
      ImageFields::children, variable, [&] { w.fit_image(handle, trimmed(o + " " + box)); });
  return vx::Future<void>::value();
}

vx::Future<void> Image::onEnd() {
  controller().wrapper.restore();
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
