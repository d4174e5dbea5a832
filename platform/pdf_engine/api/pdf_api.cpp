// The exported C functions: each forwards to the engine and applies the error policy.
#include "api_guard.hpp"

using pdf_engine_api::guarded;
using pdf_engine_api::guardedVoid;
using pdf_engine_api::text;

// Body of the functions that return nothing. It expects a parameter called p, offers the engine to
// the call as e, and turns name into the prefix of the error text, so name must be that of the
// function itself: a failing PDF_save is reported as "PDF_save: " plus the reason. With a null p
// the call does nothing.
#define KV_VOID(name, call) guardedVoid(p, #name, [&](pdf_engine::Engine& e) { call; })

extern "C" {

// The guard needs a handle to record an error in and there is none yet, so a failed construction
// is answered with null.
PDF_API PDF* PDF_new(void) {
  try {
    return new PDF_s();
  } catch (const std::exception&) {
    return nullptr;
  }
}

// Destroys the engine inside the handle and the text that engine owns. A null handle is ignored,
// as delete allows.
PDF_API void PDF_delete(PDF* p) { delete p; }

PDF_API void PDF_set_option(PDF* p, const char* optlist) {
  // text turns a null pointer into an empty view, so a null option list counts as an empty one
  // here and in the functions below.
  KV_VOID(PDF_set_option, e.setOption(text(optlist)));
}

// Answers -1.0 for a null handle and, under the return policy, for a failed call. Under the
// exception policy a std::runtime_error leaves the function, so the caller must be able to catch
// C++ exceptions.
PDF_API double PDF_get_option(PDF* p, const char* key, const char* optlist) {
  // The failure value also fixes the return type of guarded: a plain -1 would make it int and cut
  // off the fraction of the option's value.
  return guarded(p, "PDF_get_option", -1.0,
                 [&](pdf_engine::Engine& e) { return e.getOption(text(key), text(optlist)); });
}

PDF_API const char* PDF_get_string(PDF* p, int idx, const char* optlist) {
  // Checked here because guarded would answer a null handle with its failure text; this way null
  // stands for a missing handle alone.
  if (!p) return nullptr;
  // The pointer leads into a string that the caller does not own: it must not be freed and lasts
  // no longer than that string.
  return guarded(p, "PDF_get_string", "",
                 [&](pdf_engine::Engine& e) { return e.getString(idx, text(optlist)).c_str(); });
}

// Does not go through guarded, so asking for the message cannot record a new error in place of the
// one asked about.
PDF_API const char* PDF_get_errmsg(PDF* p) { return p ? p->engine.errmsg().c_str() : nullptr; }

// The length is ignored: the name is read up to its first zero byte, so it has to be terminated.
// The result is -1 for a null handle or a failure under the return policy.
PDF_API int PDF_begin_document(PDF* p, const char* filename, int /*len*/, const char* optlist) {
  return guarded(p, "PDF_begin_document", -1, [&](pdf_engine::Engine& e) {
    return e.beginDocument(text(filename), text(optlist));
  });
}

PDF_API void PDF_end_document(PDF* p, const char* optlist) {
  KV_VOID(PDF_end_document, e.endDocument(text(optlist)));
}

PDF_API void PDF_set_info(PDF* p, const char* key, const char* value) {
  KV_VOID(PDF_set_info, e.setInfo(text(key), text(value)));
}

PDF_API void PDF_begin_page_ext(PDF* p, double width, double height, const char* optlist) {
  KV_VOID(PDF_begin_page_ext, e.beginPage(width, height, text(optlist)));
}

PDF_API void PDF_end_page_ext(PDF* p, const char* optlist) {
  KV_VOID(PDF_end_page_ext, e.endPage(text(optlist)));
}

PDF_API void PDF_save(PDF* p) { KV_VOID(PDF_save, e.save()); }
PDF_API void PDF_restore(PDF* p) { KV_VOID(PDF_restore, e.restore()); }
PDF_API void PDF_translate(PDF* p, double tx, double ty) {
  KV_VOID(PDF_translate, e.translate(tx, ty));
}
PDF_API void PDF_rotate(PDF* p, double phi) { KV_VOID(PDF_rotate, e.rotate(phi)); }
PDF_API void PDF_scale(PDF* p, double sx, double sy) { KV_VOID(PDF_scale, e.scale(sx, sy)); }
PDF_API void PDF_skew(PDF* p, double alpha, double beta) { KV_VOID(PDF_skew, e.skew(alpha, beta)); }
PDF_API void PDF_setlinewidth(PDF* p, double width) {
  KV_VOID(PDF_setlinewidth, e.setLineWidth(width));
}
PDF_API void PDF_set_graphics_option(PDF* p, const char* optlist) {
  KV_VOID(PDF_set_graphics_option, e.setGraphicsOption(text(optlist)));
}
// Under the return policy a failure gives -1, so test the number before passing it to
// PDF_set_gstate.
PDF_API int PDF_create_gstate(PDF* p, const char* optlist) {
  return guarded(p, "PDF_create_gstate", -1,
                 [&](pdf_engine::Engine& e) { return e.createGstate(text(optlist)); });
}
PDF_API void PDF_set_gstate(PDF* p, int gstate) { KV_VOID(PDF_set_gstate, e.setGstate(gstate)); }

PDF_API void PDF_moveto(PDF* p, double x, double y) { KV_VOID(PDF_moveto, e.moveTo(x, y)); }
PDF_API void PDF_lineto(PDF* p, double x, double y) { KV_VOID(PDF_lineto, e.lineTo(x, y)); }
PDF_API void PDF_arc(PDF* p, double x, double y, double r, double alpha, double beta) {
  // The last argument is the only difference from PDF_arcn, which passes true to the same engine
  // method.
  KV_VOID(PDF_arc, e.arc(x, y, r, alpha, beta, false));
}
PDF_API void PDF_arcn(PDF* p, double x, double y, double r, double alpha, double beta) {
  KV_VOID(PDF_arcn, e.arc(x, y, r, alpha, beta, true));
}
PDF_API void PDF_circle(PDF* p, double x, double y, double r) {
  KV_VOID(PDF_circle, e.circle(x, y, r));
}
PDF_API void PDF_ellipse(PDF* p, double x, double y, double rx, double ry) {
  KV_VOID(PDF_ellipse, e.ellipse(x, y, rx, ry));
}
PDF_API void PDF_closepath(PDF* p) { KV_VOID(PDF_closepath, e.closePath()); }
// The painting functions from here to PDF_clip share one engine method and differ in the PDF
// operator they pass: S strokes the path, f fills it and B does both.
PDF_API void PDF_stroke(PDF* p) { KV_VOID(PDF_stroke, e.paint("S")); }
PDF_API void PDF_fill(PDF* p) { KV_VOID(PDF_fill, e.paint("f")); }
PDF_API void PDF_fill_stroke(PDF* p) { KV_VOID(PDF_fill_stroke, e.paint("B")); }
// The lower-case s closes the path before stroking it, whereas the S of PDF_stroke leaves an open
// path open.
PDF_API void PDF_closepath_stroke(PDF* p) { KV_VOID(PDF_closepath_stroke, e.paint("s")); }
// W only marks the path as the new clip; n then ends the path without painting it, which is when
// the clip takes effect.
PDF_API void PDF_clip(PDF* p) { KV_VOID(PDF_clip, e.paint("W n")); }

// All four components are passed on whatever the colour space, so a caller has to give a value
// even for those it has no use for.
PDF_API void PDF_setcolor(PDF* p, const char* fstype, const char* colorspace, double c1, double c2,
                          double c3, double c4) {
  KV_VOID(PDF_setcolor, e.setColor(text(fstype), text(colorspace), c1, c2, c3, c4));
}
// As with file names, the length is ignored and the name ends at its first zero byte.
PDF_API int PDF_makespotcolor(PDF* p, const char* spotname, int /*len*/) {
  return guarded(p, "PDF_makespotcolor", -1,
                 [&](pdf_engine::Engine& e) { return e.makeSpotColor(text(spotname)); });
}

// The number returned is meant for PDF_begin_layer; -1 reports a null handle or a failure.
PDF_API int PDF_define_layer(PDF* p, const char* name, int /*len*/, const char* optlist) {
  return guarded(p, "PDF_define_layer", -1,
                 [&](pdf_engine::Engine& e) { return e.defineLayer(text(name), text(optlist)); });
}
PDF_API void PDF_begin_layer(PDF* p, int layer) { KV_VOID(PDF_begin_layer, e.beginLayer(layer)); }
PDF_API void PDF_end_layer(PDF* p) { KV_VOID(PDF_end_layer, e.endLayer()); }

// Gives the font number that PDF_setfont and PDF_info_font take. Under the return policy a font
// that cannot be loaded gives -1, which the caller has to test for before using it.
PDF_API int PDF_load_font(PDF* p, const char* fontname, int /*len*/, const char* encoding,
                          const char* optlist) {
  return guarded(p, "PDF_load_font", -1, [&](pdf_engine::Engine& e) {
    return e.loadFont(text(fontname), text(encoding), text(optlist));
  });
}
PDF_API void PDF_setfont(PDF* p, int font, double fontsize) {
  KV_VOID(PDF_setfont, e.setFont(font, fontsize));
}
// The parameter ends in an underscore so that it does not hide the text function that is called on
// it.
PDF_API void PDF_show_xy(PDF* p, const char* text_, double x, double y) {
  KV_VOID(PDF_show_xy, e.showXY(text(text_), x, y));
}
// The failure value is written as a double for the same reason as in PDF_get_option: it sets the
// type of the result.
PDF_API double PDF_info_font(PDF* p, int font, const char* keyword, const char* optlist) {
  return guarded(p, "PDF_info_font", -1.0, [&](pdf_engine::Engine& e) {
    return e.infoFont(font, text(keyword), text(optlist));
  });
}

// The corners go on in the order given; nothing here swaps them if llx is greater than urx or lly
// greater than ury.
PDF_API void PDF_create_annotation(PDF* p, double llx, double lly, double urx, double ury,
                                   const char* type, const char* optlist) {
  KV_VOID(PDF_create_annotation, e.createAnnotation(llx, lly, urx, ury, text(type), text(optlist)));
}

}  // extern "C"
