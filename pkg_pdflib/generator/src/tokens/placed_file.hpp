#pragma once

#include <functional>
#include <optional>
#include <string>

#include "pkg_core/async/future.hpp"
#include "pkg_pdflib_interfaces/i_token.hpp"

namespace pdflib::generator {

class ScriptController;
class ScriptableVariable;

// What the tokens that place a file's content share: the file's name and the insets of its frame.
namespace placed_file {

// The script's name made absolute against the base path, cleaned; `pdf` forces a ".pdf" ending.
std::string filename(ScriptController& c, const std::string& given, bool pdf);

// Tells the listeners that `name` cannot be found, then lets the task progression run.
vx::Future<void> reportMissing(ScriptController& c, const std::string& name);

// The side thicknesses of the first Border among `children`, each its own or the common one.
struct Insets {
  double left = 0, bottom = 0, top = 0, right = 0;
};
std::optional<Insets> borderInsets(const TokenList& children, ScriptableVariable& variable);

// The "boxsize={w h}" option of a fitted file; inside a frame the box shrinks by its insets,
// rounded to six decimals.
std::string boxsize(double width, double height, const std::optional<Insets>& insets);

// The coordinate system of a placed box: its origin at (x, y), turned by `angle` and, where the
// token scales, scaled; inside a frame the origin moves past the frame's left and bottom insets.
struct PlacedBox {
  double x = 0, y = 0, angle = 0;
  std::optional<double> scale = std::nullopt;
  double opacity = 1;
  std::optional<Insets> insets = std::nullopt;
};
// Sets the box's opacity and coordinate system; the content is fitted after this.
void enterBox(ScriptController& c, const PlacedBox& box);
// enterBox, then `fit` places the content. A frame's move of the origin is undone afterwards, by
// the insets of the first Border among `children` as they read then.
void placeInBox(ScriptController& c, const PlacedBox& box, const TokenList& children,
                ScriptableVariable& variable, const std::function<void()>& fit);

}  // namespace placed_file

}  // namespace pdflib::generator
