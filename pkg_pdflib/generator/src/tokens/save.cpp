/*
 * Brackets the token's content with a save and a restore of the graphics state, so changes made
 * between them end there.
 */
#include "pkg_pdflib/generator/tokens/save.hpp"

#include "pkg_pdflib/generator/controller/script_controller.hpp"

namespace pdflib::generator {

vx::Future<void> Save::onBegin() {
  controller().wrapper.save();
  return vx::Future<void>::value();
}

vx::Future<void> Save::onEnd() {
  controller().wrapper.restore();
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
