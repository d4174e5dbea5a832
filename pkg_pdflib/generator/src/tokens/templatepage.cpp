#include "pkg_pdflib/generator/tokens/templatepage.hpp"

#include "pkg_core/vx_exception.hpp"
#include "pkg_pdflib/generator/controller/script_controller.hpp"
#include "pkg_pdflib/generator/tokens/page.hpp"
#include "template_fill.hpp"

namespace pdflib::generator {

vx::Future<void> Templatepage::onBegin() {
  const auto* page = dynamic_cast<const Page*>(parent());
  if (page == nullptr) throw vx::StateError("Templatepage must stand directly under a Page");
  ScriptController& c = controller();
  // A template whose document or page could not be opened was reported with its path (and page)
  // by the page; the rest of the page is drawn without it.
  if (template_fill::templatePageMissing(c, parent())) return vx::Future<void>::value();
  PdflibWrapper& w = c.wrapper;
  std::string fit = "cloneboxes=true";
  if (w.get_majorversion() < 9 && !page->template_.empty()) fit += " adjustpage";
  w.fit_pdi_page(c.dictData.templatePageHandle, fit);
  return vx::Future<void>::value();
}

}  // namespace pdflib::generator
