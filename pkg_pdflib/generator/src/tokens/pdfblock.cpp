/*
 * Defines a block of the PDF kind from the token's rectangle and name. onBegin checks the name,
 * begins the block definition and finishes it with its options, keeping the handle in the token.
 * onEnd enters the block under its name with that handle, so it relies on onBegin having
 * completed.
 */
#include "pkg_pdflib/generator/tokens/pdfblock.hpp"

#include <stdexcept>

#include "block_definition.hpp"
#include "pkg_core/vx_exception.hpp"
#include "pkg_pdflib/extensions/number_text.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"

namespace pdflib::generator {

vx::Future<void> Pdfblock::onBegin() {
  ScriptController& c = controller();
  const block_definition::Rect rect = block_definition::readRect(c, llx, lly, urx, ury);
  const auto underscore = name.find('_');
  // Exactly one underscore is accepted: photo_3 passes, while photo and my_photo_3 throw.
  if (underscore == std::string::npos || name.find('_', underscore + 1) != std::string::npos) {
    throw vx::ArgumentError("Block-name " + name +
                            " in 'pdfblock' tag does not contain a single underscore: name must "
                            "follow format: <blockname>_<blocknumber>");
  }
  const std::string numberText = name.substr(underscore + 1);
  std::int64_t number = 0;
  try {
    std::size_t used = 0;
    number = std::stoll(numberText, &used);
    // stoll stops at the first character it cannot use, so "3x" would read as 3; comparing the
    // used length rejects it. This throw, like stoll's own for empty or out-of-range text, ends in
    // the catch below as an ArgumentError.
    if (used != numberText.size()) throw std::invalid_argument(numberText);
  } catch (const std::exception&) {
    throw vx::ArgumentError("Invalid block number '" + numberText + "' in block name " + name);
  }
  handle = block_definition::begin(
      c, name, rect, block_definition::kPdf, orientate,
      {"type=integer key=defaultpdfpage value=" + std::to_string(defaultpdfpage)});
  // The order is one above the number in the name: photo_3 gets order 4.
  block_definition::finish(
      c, handle, block_definition::kPdf,
      {"type=name key=psmovelimit value=0", "type=name key=psborder value=0",
       "type=float key=mintracking value=0", "type=float key=minscaling value=0",
       "type=float key=outlinewidth value=0", "type=float key=psmindpi value=0",
       "type=integer key=order value=" + std::to_string(number + 1),
       "type=string key=field value=" + name,
       "type=string key=extraoptions value={fitrotation=" + shortestDecimal(fitboxrotate) +
           " bleed=" + shortestDecimal(bleed) + "}"});
  return vx::Future<void>::value();
}

vx::Future<void> Pdfblock::onEnd() {
  block_definition::enter(controller(), name, handle);
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
