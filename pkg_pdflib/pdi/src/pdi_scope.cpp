/*
 * Makes sure a document and page scope exists, beginning a 1 by 1 page in a new document when none
 * does, and hands out documents on the same wrapper.
 */
#include <pkg_pdflib/pdflib/pdflib_wrapper.hpp>
#include <pkg_pdflib/pdi/pdi_document.hpp>
#include <pkg_pdflib/pdi/pdi_scope.hpp>

namespace pdflib {

std::optional<double> PdiScope::getScope(PdflibWrapper& wrapper) {
  if (wrapper.get_majorversion() >= 9) return wrapper.get_option("scope", "");
  const std::string scope = wrapper.get_parameter("scope", 0);
  if (scope == "object") return 0;
  if (scope == "page") return 1;
  return std::nullopt;
}

bool PdiScope::doOpen() {
  if (handle != -1) doClose();
  const auto scope = getScope(wrapper);
  if (scope && *scope != 0) {
    // Being negative, -2 makes doClose skip the end calls, so a borrowed scope stays open for its
    // owner.
    handle = -2;  // inside a scope already: borrow it
    return true;
  }
  handle = wrapper.begin_document("", "");
  // Without a document there is no page to begin.
  if (handle != -1) wrapper.begin_page_ext(1, 1, "");
  return handle != -1;
}

void PdiScope::doClose() {
  if (handle >= 0) {
    // The page must end before its document.
    wrapper.end_page_ext("");
    wrapper.end_document();
  }
  handle = -1;
}

PdiDocument PdiScope::getDocument() { return PdiDocument(wrapper); }

}  // namespace pdflib
