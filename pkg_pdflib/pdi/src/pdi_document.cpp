/*
 * Opens a PDF through the wrapper and counts its pages with the pCOS path length:pages. The shared
 * handle ties the calls together: -1 means nothing is open, and doOpen must succeed before
 * getPageCount has a document to ask.
 */
#include <filesystem>
#include <pkg_core/vx_exception.hpp>
#include <pkg_pdflib/pdflib/pdflib_wrapper.hpp>
#include <pkg_pdflib/pdi/pdi_document.hpp>
#include <pkg_pdflib/pdi/pdi_scope.hpp>

namespace pdflib {

bool PdiDocument::doOpen(const std::string& file) {
  // The previous document is closed before the existence check, so a missing file leaves this
  // object closed.
  if (handle != -1) doClose();
  if (!std::filesystem::exists(file)) throw vx::Exception("File not found: " + file);
  const auto scope = PdiScope::getScope(wrapper);
  if (scope && *scope == 0) {
    const std::string text = wrapper.get_parameter("scope", 0);
    if (text.empty()) {
      throw vx::Exception("Invalid scope '" + text +
                          "'. Please use new Scope().doOpen() to create a valid context.");
    }
  }
  handle = wrapper.open_pdi_document(file, "");
  return handle != -1;
}

void PdiDocument::doClose() {
  if (handle != -1) wrapper.close_pdi_document(handle);
  handle = -1;
}

std::int64_t PdiDocument::getPageCount() {
  return static_cast<std::int64_t>(wrapper.pcos_get_number(handle, "length:pages"));
}

}  // namespace pdflib
