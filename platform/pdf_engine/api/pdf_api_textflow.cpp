// The exported text flow functions; like the others they forward to the engine and apply the
// error policy.
#include "api_guard.hpp"

using pdf_engine_api::guarded;
using pdf_engine_api::text;

extern "C" {

PDF_API int PDF_create_textflow(PDF* p, const char* text_, int /*len*/, const char* optlist) {
  return guarded(p, "PDF_create_textflow", -1, [&](pdf_engine::Engine& e) {
    return e.createTextflow(text(text_), text(optlist));
  });
}

PDF_API const char* PDF_fit_textflow(PDF* p, int textflow, double llx, double lly, double urx,
                                     double ury, const char* optlist) {
  if (!p) return nullptr;
  return guarded(p, "PDF_fit_textflow", "", [&](pdf_engine::Engine& e) {
    return e.fitTextflow(textflow, llx, lly, urx, ury, text(optlist)).c_str();
  });
}

PDF_API void PDF_delete_textflow(PDF* p, int textflow) {
  pdf_engine_api::guardedVoid(p, "PDF_delete_textflow",
                              [&](pdf_engine::Engine& e) { e.deleteTextflow(textflow); });
}

PDF_API double PDF_info_textflow(PDF* p, int textflow, const char* keyword) {
  return guarded(p, "PDF_info_textflow", -1.0,
                 [&](pdf_engine::Engine& e) { return e.infoTextflow(textflow, text(keyword)); });
}

PDF_API double PDF_info_matchbox(PDF* p, const char* boxname, int /*len*/, int num,
                                 const char* keyword) {
  return guarded(p, "PDF_info_matchbox", -1.0, [&](pdf_engine::Engine& e) {
    return e.infoMatchbox(text(boxname), num, text(keyword));
  });
}

}  // extern "C"
