/*
 * Reads numeric page properties through pCOS paths of the owning document. The type of a path is
 * asked first, and answers are cached under the full path, so a repeated read makes no wrapper
 * call.
 */
#include <limits>
#include <pkg_core/vx_exception.hpp>
#include <pkg_pdflib/pdflib/pdflib_wrapper.hpp>
#include <pkg_pdflib/pdi/pdi_document.hpp>
#include <pkg_pdflib/pdi/pdi_page.hpp>

namespace pdflib {

double PdiPage::getHeight() { return pcos_get_number("/height"); }

double PdiPage::pcos_get_number(const std::string& key) {
  // Page index 0 with key /height gives pages[0]/height.
  const std::string path = "pages[" + std::to_string(pageIndex) + "]" + key;
  if (auto it = numberCache.find(path); it != numberCache.end()) return it->second;
  PdflibWrapper& wrapper = document.wrapper;
  const std::string type = wrapper.pcos_get_string(document.handle, "type:" + path);
  double number = 0;
  // A null type passes both branches and answers 0.
  if (type == "number" || type == "boolean") {
    number = wrapper.pcos_get_number(document.handle, path);
  } else if (type != "null") {
    throw vx::Exception("Unknown type " + type);
  }
  // The largest double stands for "no value" and is not kept.
  if (number != std::numeric_limits<double>::max()) numberCache[path] = number;
  return number;
}

}  // namespace pdflib
