/*
 * Builds a library path object from the token's SVG path data, closed at the end, draws it with
 * the evaluated options and deletes the handle straight afterwards.
 */
#include "pkg_pdflib/generator/tokens/path.hpp"

#include "pkg_pdflib/generator/controller/script_controller.hpp"

namespace pdflib::generator {

void Path::buildPath(ScriptController& c, ScriptableVariable& variable) {
  const std::string drawOptions = options.isNull() ? std::string() : variable.getOptions(options);
  const std::int64_t handle =
      c.wrapper.add_path_point(-1, 0, 0, "addpath", "svgpath={" + PathFields::path + "} close");
  c.wrapper.draw_path(handle, 0, 10, drawOptions);
  c.wrapper.delete_path(handle);
}

}  // namespace pdflib::generator
