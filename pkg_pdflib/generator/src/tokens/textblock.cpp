/*
 * Defines a text Block: onBegin passes the token to block_definition, and onEnd enters its handle
 * under its name.
 */
#include "pkg_pdflib/generator/tokens/textblock.hpp"

#include "block_definition.hpp"

namespace pdflib::generator {

vx::Future<void> Textblock::onBegin() {
  block_definition::defineSimple(*this, block_definition::kText);
  return vx::Future<void>::value();
}

vx::Future<void> Textblock::onEnd() {
  block_definition::enter(controller(), name, handle);
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
