/*
 * Defines a block of the text kind at begin and enters its handle under its name at end.
 */
#include "pkg_pdflib/generator/tokens/infoblock.hpp"

#include "block_definition.hpp"

namespace pdflib::generator {

vx::Future<void> Infoblock::onBegin() {
  block_definition::defineSimple(*this, block_definition::kText);
  return vx::Future<void>::value();
}

vx::Future<void> Infoblock::onEnd() {
  block_definition::enter(controller(), name, handle);
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
