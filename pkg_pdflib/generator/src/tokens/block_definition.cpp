/*
 * Builds PDFlib Block dictionaries out of object containers. A caller reads the corners, calls
 * begin for the dictionary and its standard entries, then finish for the position and the Custom
 * dictionary, and enter to place the Block in the page's container. The handle that begin returns
 * ties these steps together. Containers are nested by inserting the handle of one, written as
 * decimal text, into another.
 */
#include "block_definition.hpp"

#include "pkg_pdflib/extensions/number_text.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/variables/scriptable_variable.hpp"
#include "pkg_pdflib_enums/enum_names.hpp"

namespace pdflib::generator::block_definition {

Rect readRect(ScriptController& controller, const Value& llx, const Value& lly, const Value& urx,
              const Value& ury) {
  ScriptableVariable variable(JsonMap{}, controller);
  return {variable.getDouble(llx), variable.getDouble(lly), variable.getDouble(urx),
          variable.getDouble(ury)};
}

std::int64_t begin(ScriptController& controller, const std::string& name, const Rect& rect,
                   const Kind& kind, FitOrientation orientate,
                   const std::vector<std::string>& extra) {
  PdflibWrapper& w = controller.wrapper;
  const std::int64_t block =
      w.poca_new("containertype=dict usage=blocks type=name key=Type value=Block");
  const std::int64_t r =
      w.poca_new("containertype=array usage=blocks type=float values={" +
                 shortestDecimal(rect.llx) + " " + shortestDecimal(rect.lly) + " " +
                 shortestDecimal(rect.urx) + " " + shortestDecimal(rect.ury) + "}");
  w.poca_insert(block, "type=array key=Rect value=" + std::to_string(r));
  w.poca_insert(block, "type=name key=Name value=" + name);
  w.poca_insert(block, std::string("type=name key=Subtype value=") + kind.subtype);
  w.poca_insert(block, std::string("type=name key=fitmethod value=") + kind.fitmethod);
  w.poca_insert(block, "type=name key=orientate value=" + std::string(enumName(orientate)));
  // Each entry is a complete option list with its own type, key and value, and is inserted as it
  // stands, in the given order.
  for (const std::string& entry : extra) w.poca_insert(block, entry);
  return block;
}

void finish(ScriptController& controller, std::int64_t block, const Kind& kind,
            const std::vector<std::string>& custom) {
  PdflibWrapper& w = controller.wrapper;
  // The position is already written as option text, so it only needs braces: kText's "0 100"
  // becomes values={0 100}.
  const std::int64_t position = w.poca_new(
      std::string("containertype=array usage=blocks type=float values={") + kind.position + "}");
  w.poca_insert(block, "type=array key=position value=" + std::to_string(position));
  const std::int64_t u =
      w.poca_new("containertype=dict usage=blocks type=name key=Type value=Custom");
  for (const std::string& entry : custom) w.poca_insert(u, entry);
  w.poca_insert(block, "type=dict key=Custom value=" + std::to_string(u));
}

void enter(ScriptController& controller, const std::string& name, std::int64_t block) {
  // Relies on Blocks::onBegin having set blocksContainer for the current page. With direct=false
  // the container refers to the Block as an indirect object instead of embedding it.
  controller.wrapper.poca_insert(
      controller.dictData.blocksContainer,
      "type=dict key=" + name + " direct=false value=" + std::to_string(block));
}

}  // namespace pdflib::generator::block_definition
