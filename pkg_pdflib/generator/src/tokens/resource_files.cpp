/*
 * Completes resource file names and reports sources that cannot be used. Both reports take the
 * same route: the controller dispatches the error first and runs the task progression once that is
 * done.
 */
#include "resource_files.hpp"

#include "pkg_pdflib/generator/controller/script_controller.hpp"

namespace pdflib::generator {

std::string applyDotBasePath(ScriptController& controller, const std::string& name) {
  const std::string& base = controller.dictData.basePath;
  if (!name.starts_with('.') || base.empty()) return name;
  std::string rest = name.substr(1);
  // Keeps one slash at the joint: "./a.png" on the base "/data/" gives "/data/a.png".
  if (rest.starts_with('/') && base.ends_with('/')) rest.erase(0, 1);
  return base + rest;
}

std::string withPdfExtension(const std::string& name) {
  if (name.ends_with(".pdf")) return name;
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name + ".pdf" : name.substr(0, dot + 1) + "pdf";
}

vx::Future<void> reportMissingFile(ScriptController& controller, const std::string& name) {
  return reportSourceError(controller, "File does not exist: " + name);
}

vx::Future<void> reportSourceError(ScriptController& controller, const std::string& message) {
  // The controller is captured by reference and must outlive the returned future.
  return controller.dispatchControllerError(message).then(
      [&controller] { return controller.dispatchTaskBatchProgression(); });
}

}  // namespace pdflib::generator
