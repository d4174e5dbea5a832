/*
 * Opens a shape context without clipping and, when it ends, paints with the fill and stroke flags
 * gathered by then.
 */
#include "pkg_pdflib/generator/tokens/strokefillcontext.hpp"

#include "pkg_core/logger.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"

namespace pdflib::generator {

vx::Future<void> Strokefillcontext::onBegin() {
  shape_play::begin(controller(), ShapeClip::None);
  return vx::Future<void>::value();
}

vx::Future<void> Strokefillcontext::onEnd() {
  ScriptController& c = controller();
  --c.strokeFillDepth;
  shape_play::paint(c, mustFill, mustStroke);
  // Contexts can nest; only the outermost, where the depth is back at 0, restores the graphics
  // state.
  if (c.strokeFillDepth == 0) {
    if (!mustFill && !mustStroke)
      vx::Logger::get("Strokefillcontext").severe("strokefill has nothing to do");
    c.wrapper.restore();
  }
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
