/*
 * Defines a block of the image kind at begin and enters its handle under the block's name at end.
 */
#include "pkg_pdflib/generator/tokens/imageblock.hpp"

#include "block_definition.hpp"

namespace pdflib::generator {

vx::Future<void> Imageblock::onBegin() {
  block_definition::defineSimple(*this, block_definition::kImage);
  return vx::Future<void>::value();
}

vx::Future<void> Imageblock::onEnd() {
  block_definition::enter(controller(), name, handle);
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
