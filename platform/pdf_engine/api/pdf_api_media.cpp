// The exported C functions for images, graphics, imported pages, path queries, containers,
// Blocks and path objects.
#include "api_guard.hpp"

using pdf_engine::Engine;
using pdf_engine_api::guarded;
using pdf_engine_api::guardedVoid;
using pdf_engine_api::text;

extern "C" {

// Turns each exported call into a single Engine method call, run as a lambda inside guarded or
// guardedVoid. These receive the exported name for error messages and, where there is a result,
// the value that stands for failure. No state is kept here: images, graphics, documents, pages,
// containers and paths are integer handles that the caller carries from the call that makes them
// to the calls that use them. Unnamed len parameters only hold their place in the fixed signature,
// since texts end at their NUL.
PDF_API int PDF_load_image(PDF* p, const char* imagetype, const char* filename, int /*len*/,
                           const char* optlist) {
  return guarded(p, "PDF_load_image", -1, [&](Engine& e) {
    return e.loadImage(text(imagetype), text(filename), text(optlist));
  });
}
// With no result to carry a failure, a caller using errorpolicy=return learns of one only through
// PDF_get_errmsg.
PDF_API void PDF_fit_image(PDF* p, int image, double x, double y, const char* optlist) {
  guardedVoid(p, "PDF_fit_image", [&](Engine& e) { e.fitImage(image, x, y, text(optlist)); });
}
PDF_API double PDF_info_image(PDF* p, int image, const char* keyword, const char* optlist) {
  return guarded(p, "PDF_info_image", -1.0,
                 [&](Engine& e) { return e.infoImage(image, text(keyword), text(optlist)); });
}
PDF_API int PDF_load_graphics(PDF* p, const char* type, const char* filename, int /*len*/,
                              const char* optlist) {
  return guarded(p, "PDF_load_graphics", -1, [&](Engine& e) {
    return e.loadGraphics(text(type), text(filename), text(optlist));
  });
}
PDF_API void PDF_fit_graphics(PDF* p, int graphics, double x, double y, const char* optlist) {
  guardedVoid(p, "PDF_fit_graphics",
              [&](Engine& e) { e.fitGraphics(graphics, x, y, text(optlist)); });
}

PDF_API int PDF_open_pdi_document(PDF* p, const char* filename, int /*len*/, const char* optlist) {
  return guarded(p, "PDF_open_pdi_document", -1,
                 [&](Engine& e) { return e.openPdiDocument(text(filename), text(optlist)); });
}
PDF_API void PDF_close_pdi_document(PDF* p, int doc) {
  guardedVoid(p, "PDF_close_pdi_document", [&](Engine& e) { e.closePdiDocument(doc); });
}
// The page handle depends on doc: closing the document closes its pages too, so placing, querying
// and Block fills come before that.
PDF_API int PDF_open_pdi_page(PDF* p, int doc, int pagenumber, const char* optlist) {
  return guarded(p, "PDF_open_pdi_page", -1,
                 [&](Engine& e) { return e.openPdiPage(doc, pagenumber, text(optlist)); });
}
PDF_API void PDF_close_pdi_page(PDF* p, int page) {
  guardedVoid(p, "PDF_close_pdi_page", [&](Engine& e) { e.closePdiPage(page); });
}
PDF_API void PDF_fit_pdi_page(PDF* p, int page, double x, double y, const char* optlist) {
  guardedVoid(p, "PDF_fit_pdi_page", [&](Engine& e) { e.fitPdiPage(page, x, y, text(optlist)); });
}
PDF_API double PDF_info_pdi_page(PDF* p, int page, const char* keyword, const char* optlist) {
  return guarded(p, "PDF_info_pdi_page", -1.0,
                 [&](Engine& e) { return e.infoPdiPage(page, text(keyword), text(optlist)); });
}
// Under errorpolicy=return, a stored value of -1 looks the same as a failure.
PDF_API double PDF_pcos_get_number(PDF* p, int doc, const char* path) {
  return guarded(p, "PDF_pcos_get_number", -1.0,
                 [&](Engine& e) { return e.pcosGetNumber(doc, text(path)); });
}
PDF_API const char* PDF_pcos_get_string(PDF* p, int doc, const char* path) {
  // A NULL handle has to answer NULL, while guarded is given "" as the failure text, so the two
  // cases are split before it is called.
  if (!p) return nullptr;
  // The pointer from c_str() is used after the lambda ends, so pcosGetString has to answer a
  // reference to a string the engine keeps. A string returned by value would leave it dangling.
  return guarded(p, "PDF_pcos_get_string", "",
                 [&](Engine& e) { return e.pcosGetString(doc, text(path)).c_str(); });
}

PDF_API int PDF_poca_new(PDF* p, const char* optlist) {
  return guarded(p, "PDF_poca_new", -1, [&](Engine& e) { return e.pocaNew(text(optlist)); });
}
PDF_API void PDF_poca_insert(PDF* p, int container, const char* optlist) {
  guardedVoid(p, "PDF_poca_insert", [&](Engine& e) { e.pocaInsert(container, text(optlist)); });
}
PDF_API void PDF_poca_delete(PDF* p, int container, const char* optlist) {
  guardedVoid(p, "PDF_poca_delete", [&](Engine& e) { e.pocaDelete(container, text(optlist)); });
}

// page and image are both plain ints, so swapping them compiles without a warning; page is the
// imported page that holds the Block.
PDF_API int PDF_fill_imageblock(PDF* p, int page, const char* blockname, int image,
                                const char* optlist) {
  return guarded(p, "PDF_fill_imageblock", -1, [&](Engine& e) {
    return e.fillImageblock(page, text(blockname), image, text(optlist));
  });
}
PDF_API int PDF_fill_pdfblock(PDF* p, int page, const char* blockname, int contents,
                              const char* optlist) {
  return guarded(p, "PDF_fill_pdfblock", -1, [&](Engine& e) {
    return e.fillPdfblock(page, text(blockname), contents, text(optlist));
  });
}
// The trailing underscore in text_ keeps the parameter from hiding the helper text(), which the
// lambda calls.
PDF_API int PDF_fill_textblock(PDF* p, int page, const char* blockname, const char* text_,
                               int /*len*/, const char* optlist) {
  return guarded(p, "PDF_fill_textblock", -1, [&](Engine& e) {
    return e.fillTextblock(page, text(blockname), text(text_), text(optlist));
  });
}

// -1 is both the request for a new path and the failure result. Under errorpolicy=return, a caller
// that feeds a failed result into the next call starts a second path there, with its own origin.
PDF_API int PDF_add_path_point(PDF* p, int path, double x, double y, const char* type,
                               const char* optlist) {
  return guarded(p, "PDF_add_path_point", -1,
                 [&](Engine& e) { return e.addPathPoint(path, x, y, text(type), text(optlist)); });
}
// The point places the path's origin: a path begun at (10, 20) with a later point (15, 20), drawn
// at (100, 50), has that point at (105, 50).
PDF_API void PDF_draw_path(PDF* p, int path, double x, double y, const char* optlist) {
  guardedVoid(p, "PDF_draw_path", [&](Engine& e) { e.drawPath(path, x, y, text(optlist)); });
}
PDF_API void PDF_delete_path(PDF* p, int path) {
  guardedVoid(p, "PDF_delete_path", [&](Engine& e) { e.deletePath(path); });
}

}  // extern "C"
