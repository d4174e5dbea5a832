// The drawing and document operations of PdflibWrapper: each traces its name and passes its
// arguments to one C function of the library, filling lengths with 0 and the placement point of
// the fit functions with (0, 0).
#include <pkg_core/logger.hpp>
#include <pkg_core/vx_exception.hpp>
#include <pkg_core/vx_tracer_mixin.hpp>
#include <pkg_pdflib/extensions/number_text.hpp>
#include <pkg_pdflib/pdflib/pdflib_wrapper.hpp>

#include "native_call.hpp"
#include "pdflib.hpp"

namespace pdflib {

// Document and page.

std::int64_t PdflibWrapper::begin_document(const std::string& filename,
                                           const std::string& optlist) {
  trace("begin_document");
  // A null handle goes to the log here; `handle` then refuses it with a StateError at the call
  // below.
  if (_handle == nullptr) {
    VXTracerMixin::error(vx::Logger::get("PdflibWrapper"), "begin document handle is null");
  }
  NativeTexts t;
  // The 0 is the length of the file name: PDFlib then reads the text up to its terminating null,
  // so a null inside the name would cut it short. The other text lengths of 0 further down mean
  // the same.
  return lib().PDF_begin_document(handle("begin_document"), t(filename), 0, t(optlist));
}

void PdflibWrapper::end_document() {
  trace("end_document");
  NativeTexts t;
  lib().PDF_end_document(handle("end_document"), t(""));
}

void PdflibWrapper::set_info(const std::string& key, const std::string& value) {
  trace("set_info");
  NativeTexts t;
  lib().PDF_set_info(handle("set_info"), t(key), t(value));
}

// Drawing calls need an open page, or another content scope such as a template or pattern;
// `end_page_ext` closes what this opens, and pages do not nest.
void PdflibWrapper::begin_page_ext(double width, double height, const std::string& optlist) {
  trace("begin_page_ext");
  NativeTexts t;
  lib().PDF_begin_page_ext(handle("begin_page_ext"), width, height, t(optlist));
}

void PdflibWrapper::end_page_ext(const std::string& optlist) {
  trace("end_page_ext");
  NativeTexts t;
  lib().PDF_end_page_ext(handle("end_page_ext"), t(optlist));
}

// Graphics state and coordinate system.

void PdflibWrapper::save() {
  trace("save");
  lib().PDF_save(handle("save"));
}

void PdflibWrapper::restore() {
  trace("restore");
  lib().PDF_restore(handle("restore"));
}

void PdflibWrapper::translate(double tx, double ty) {
  trace("translate");
  // Changes to the coordinate system add up, so their order counts. With translate(10, 0) and then
  // scale(2, 2) the point (5, 0) lands at x = 10 + 2 * 5 = 20; the other way round it lands at 2 *
  // (10 + 5) = 30.
  lib().PDF_translate(handle("translate"), tx, ty);
}

void PdflibWrapper::scale(double sx, double sy) {
  trace("scale");
  lib().PDF_scale(handle("scale"), sx, sy);
}

void PdflibWrapper::rotate(double phi) {
  trace("rotate");
  // `phi` is in degrees, counterclockwise, about the current origin; to turn round another point,
  // translate there first.
  lib().PDF_rotate(handle("rotate"), phi);
}

void PdflibWrapper::skew(double alpha, double beta) {
  trace("skew");
  lib().PDF_skew(handle("skew"), alpha, beta);
}

void PdflibWrapper::setlinewidth(double width) {
  trace("setlinewidth");
  lib().PDF_setlinewidth(handle("setlinewidth"), width);
}

void PdflibWrapper::setlinecap(std::int64_t linecap) {
  trace("setlinecap");
  // Up to version 8 the line cap has its own function; later it is a graphics option, so a cap of
  // 1 is sent as the text "linecap=1".
  if (major() <= 8) {
    lib().PDF_setlinecap(handle("setlinecap"), linecap);
  } else {
    NativeTexts t;
    lib().PDF_set_graphics_option(handle("setlinecap"), t("linecap=" + std::to_string(linecap)));
  }
}

void PdflibWrapper::setlinejoin(std::int64_t linejoin) {
  trace("setlinejoin");
  if (major() <= 8) {
    lib().PDF_setlinejoin(handle("setlinejoin"), linejoin);
  } else {
    NativeTexts t;
    lib().PDF_set_graphics_option(handle("setlinejoin"), t("linejoin=" + std::to_string(linejoin)));
  }
}

void PdflibWrapper::setmiterlimit(double miter) {
  trace("setmiterlimit");
  if (major() <= 8) {
    lib().PDF_setmiterlimit(handle("setmiterlimit"), miter);
  } else {
    // The number becomes text without `std::to_string`, which would write 10.5 as "10.500000" and
    // take the decimal sign from the C locale; a comma there would break the option list.
    NativeTexts t;
    lib().PDF_set_graphics_option(handle("setmiterlimit"),
                                  t("miterlimit=" + shortestDecimal(miter)));
  }
}

void PdflibWrapper::set_graphics_option(const std::string& optlist) {
  trace("set_graphics_option");
  NativeTexts t;
  lib().PDF_set_graphics_option(handle("set_graphics_option"), t(optlist));
}

std::int64_t PdflibWrapper::create_gstate(const std::string& optlist) {
  trace("create_gstate");
  NativeTexts t;
  // Only makes the state and returns its handle; drawing changes when the handle is passed to
  // `set_gstate`, and `restore` undoes that.
  return lib().PDF_create_gstate(handle("create_gstate"), t(optlist));
}

void PdflibWrapper::set_gstate(std::int64_t gstate) {
  trace("set_gstate");
  lib().PDF_set_gstate(handle("set_gstate"), gstate);
}

// Path construction and painting.

void PdflibWrapper::moveto(double x, double y) {
  trace("moveto");
  // Starts a new subpath at the point. The construction calls below only collect a path; nothing
  // shows until a painting call such as `stroke` or `fill` uses it up.
  lib().PDF_moveto(handle("moveto"), x, y);
}

void PdflibWrapper::lineto(double x, double y) {
  trace("lineto");
  lib().PDF_lineto(handle("lineto"), x, y);
}

void PdflibWrapper::circle(double x, double y, double r) {
  trace("circle");
  lib().PDF_circle(handle("circle"), x, y, r);
}

void PdflibWrapper::ellipse(double x, double y, double rx, double ry) {
  trace("ellipse");
  lib().PDF_ellipse(handle("ellipse"), x, y, rx, ry);
}

void PdflibWrapper::arc(double x, double y, double r, double alpha, double beta) {
  trace("arc");
  lib().PDF_arc(handle("arc"), x, y, r, alpha, beta);
}

void PdflibWrapper::arcn(double x, double y, double r, double alpha, double beta) {
  trace("arcn");
  // Runs clockwise where `arc` runs counterclockwise. From 0 to 90 degrees `arc` draws a quarter
  // of the circle and this one the other three quarters.
  lib().PDF_arcn(handle("arcn"), x, y, r, alpha, beta);
}

void PdflibWrapper::closepath() {
  trace("closepath");
  lib().PDF_closepath(handle("closepath"));
}

void PdflibWrapper::stroke() {
  trace("stroke");
  lib().PDF_stroke(handle("stroke"));
}

void PdflibWrapper::fill() {
  trace("fill");
  lib().PDF_fill(handle("fill"));
}

void PdflibWrapper::fill_stroke() {
  trace("fill_stroke");
  lib().PDF_fill_stroke(handle("fill_stroke"));
}

void PdflibWrapper::closepath_stroke() {
  trace("closepath_stroke");
  lib().PDF_closepath_stroke(handle("closepath_stroke"));
}

void PdflibWrapper::clip() {
  trace("clip");
  // Narrows the clipping area and never widens it; to get the larger area back, call `save` before
  // and `restore` after.
  lib().PDF_clip(handle("clip"));
}

// Colour.

void PdflibWrapper::setcolor(const std::string& fstype, const std::string& colorspace, double c1,
                             double c2, double c3, double c4) {
  trace("setcolor");
  NativeTexts t;
  // The colour space decides how many of the four components count: three for rgb, four for cmyk.
  // For spot the first is the handle from `makespotcolor`, passed as a double, and the second the
  // tint.
  lib().PDF_setcolor(handle("setcolor"), t(fstype), t(colorspace), c1, c2, c3, c4);
}

std::int64_t PdflibWrapper::makespotcolor(const std::string& spotname) {
  trace("makespotcolor");
  NativeTexts t;
  // For a name that PDFlib does not know, the current fill colour becomes the alternate colour, so
  // set that before this call.
  return lib().PDF_makespotcolor(handle("makespotcolor"), t(spotname), 0);
}

// Fonts and text.

std::int64_t PdflibWrapper::load_font(const std::string& fontname, const std::string& encoding,
                                      const std::string& optlist) {
  trace("load_font");
  NativeTexts t;
  return lib().PDF_load_font(handle("load_font"), t(fontname), 0, t(encoding), t(optlist));
}

void PdflibWrapper::setfont(std::int64_t font, double fontsize) {
  trace("setfont");
  // Must come before `show_xy` on each page, since the font is part of the state that a new page
  // resets.
  lib().PDF_setfont(handle("setfont"), font, fontsize);
}

void PdflibWrapper::show_xy(const std::string& text, double x, double y) {
  trace("show_xy");
  NativeTexts t;
  lib().PDF_show_xy(handle("show_xy"), t(text), x, y);
}

double PdflibWrapper::info_font(std::int64_t font, const std::string& keyword,
                                const std::string& optlist) {
  trace("info_font");
  NativeTexts t;
  return lib().PDF_info_font(handle("info_font"), font, t(keyword), t(optlist));
}

// Images and vector graphics.

std::int64_t PdflibWrapper::load_image(const std::string& filename) {
  trace("load_image");
  NativeTexts t;
  // The type "auto" leaves it to the library to recognise the format. A failed load is raised as
  // an error and not returned, because `_configure` sets the error policy to exception.
  return lib().PDF_load_image(handle("load_image"), t("auto"), t(filename), 0, t(""));
}

void PdflibWrapper::fit_image(std::int64_t image, const std::string& optlist) {
  trace("fit_image");
  NativeTexts t;
  lib().PDF_fit_image(handle("fit_image"), image, 0.0, 0.0, t(optlist));
}

double PdflibWrapper::info_image(std::int64_t image, const std::string& keyword) {
  trace("info_image");
  NativeTexts t;
  return lib().PDF_info_image(handle("info_image"), image, t(keyword), t(""));
}

std::int64_t PdflibWrapper::load_graphics(const std::string& filename) {
  trace("load_graphics");
  NativeTexts t;
  return lib().PDF_load_graphics(handle("load_graphics"), t("auto"), t(filename), 0, t(""));
}

void PdflibWrapper::fit_graphics(std::int64_t graphics, const std::string& optlist) {
  trace("fit_graphics");
  NativeTexts t;
  lib().PDF_fit_graphics(handle("fit_graphics"), graphics, 0.0, 0.0, t(optlist));
}

// Textflow.

std::int64_t PdflibWrapper::create_textflow(const std::string& text, const std::string& optlist) {
  trace("create_textflow");
  NativeTexts t;
  return lib().PDF_create_textflow(handle("create_textflow"), t(text), 0, t(optlist));
}

bool PdflibWrapper::offers_textflow_runs() {
  // Lets a caller choose between the two ways of making a textflow without a failed call; it is
  // false for the 8.0.2 table.
  return lib().offers(NativeFunction::PDF_create_textflow_runs);
}

std::int64_t PdflibWrapper::create_textflow_runs(const std::vector<TextflowRun>& runs,
                                                 const std::string& macros,
                                                 const std::string& optlist) {
  trace("create_textflow_runs");
  // The runs' own texts are handed over in place: they outlive the call.
  std::size_t optionCount = 0;
  for (const TextflowRun& run : runs) optionCount += run.options.size();
  std::vector<PDF_textflow_option_s> options;
  // Reserving the full count is required, not just faster: the runs store pointers into `options`,
  // and a regrown vector would leave them dangling. Options of a run with `hasOptions` false are
  // counted too, which only reserves more.
  options.reserve(optionCount);
  std::vector<PDF_textflow_run_s> native;
  native.reserve(runs.size());
  for (const TextflowRun& run : runs) {
    PDF_textflow_run_s& made = native.emplace_back();
    made.options = nullptr;
    made.optioncount = 0;
    made.optlist = nullptr;
    made.text = run.text.c_str();
    if (run.hasOptions) {
      // Points at the place where this run's first option is about to go. With two runs of 2 and 3
      // options, the first gets offset 0 and count 2, the second offset 2 and count 3.
      made.options = options.data() + options.size();
      made.optioncount = static_cast<int>(run.options.size());
      for (const TextflowRun::Option& option : run.options) {
        options.push_back({option.key.c_str(), option.value ? option.value->c_str() : nullptr});
      }
    } else if (run.optlist) {
      // Used only when `hasOptions` is false; a run with neither keeps both pointers null and
      // brings just its text.
      made.optlist = run.optlist->c_str();
    }
  }
  NativeTexts t;
  return lib().PDF_create_textflow_runs(handle("create_textflow_runs"), native.data(),
                                        static_cast<int>(native.size()), t(macros), t(optlist));
}

std::string PdflibWrapper::fit_textflow(std::int64_t textflow, double llx, double lly, double urx,
                                        double ury, const std::string& optlist) {
  trace("fit_textflow");
  NativeTexts t;
  // The result tells why the fitting stopped, for example "_boxfull" when text is left over;
  // another call with the same textflow goes on from there.
  return decodedResult(
      lib().PDF_fit_textflow(handle("fit_textflow"), textflow, llx, lly, urx, ury, t(optlist)),
      "PDF_fit_textflow");
}

double PdflibWrapper::info_textflow(std::int64_t textflow, const std::string& keyword) {
  trace("info_textflow");
  NativeTexts t;
  return lib().PDF_info_textflow(handle("info_textflow"), textflow, t(keyword));
}

void PdflibWrapper::delete_textflow(std::int64_t textflow) {
  trace("delete_textflow");
  lib().PDF_delete_textflow(handle("delete_textflow"), textflow);
}

// Imported pages.

std::int64_t PdflibWrapper::open_pdi_page(std::int64_t doc, std::int64_t pagenumber,
                                          const std::string& optlist) {
  trace("open_pdi_page");
  NativeTexts t;
  // Page numbers start at 1 here. `doc` must stay open while the page is in use.
  return lib().PDF_open_pdi_page(handle("open_pdi_page"), doc, pagenumber, t(optlist));
}

void PdflibWrapper::fit_pdi_page(std::int64_t page, const std::string& optlist) {
  trace("fit_pdi_page");
  NativeTexts t;
  lib().PDF_fit_pdi_page(handle("fit_pdi_page"), page, 0.0, 0.0, t(optlist));
}

void PdflibWrapper::close_pdi_page(std::int64_t page) {
  trace("close_pdi_page");
  lib().PDF_close_pdi_page(handle("close_pdi_page"), page);
}

double PdflibWrapper::info_pdi_page(std::int64_t page, const std::string& keyword) {
  trace("info_pdi_page");
  NativeTexts t;
  return lib().PDF_info_pdi_page(handle("info_pdi_page"), page, t(keyword), t(""));
}

// Blocks.

std::int64_t PdflibWrapper::fill_textblock(std::int64_t page, const std::string& blockname,
                                           const std::string& text, const std::string& optlist) {
  trace("fill_textblock");
  NativeTexts t;
  // The block is looked up by name on the imported page, which should be placed with
  // `fit_pdi_page` first, as contents placed earlier would lie beneath it.
  return lib().PDF_fill_textblock(handle("fill_textblock"), page, t(blockname), t(text), 0,
                                  t(optlist));
}

std::int64_t PdflibWrapper::fill_imageblock(std::int64_t page, const std::string& blockname,
                                            std::int64_t image, const std::string& optlist) {
  trace("fill_imageblock");
  NativeTexts t;
  return lib().PDF_fill_imageblock(handle("fill_imageblock"), page, t(blockname), image,
                                   t(optlist));
}

std::int64_t PdflibWrapper::fill_pdfblock(std::int64_t page, const std::string& blockname,
                                          std::int64_t contents, const std::string& optlist) {
  trace("fill_pdfblock");
  NativeTexts t;
  return lib().PDF_fill_pdfblock(handle("fill_pdfblock"), page, t(blockname), contents, t(optlist));
}

// Layers.

std::int64_t PdflibWrapper::define_layer(const std::string& name, const std::string& optlist) {
  trace("define_layer");
  NativeTexts t;
  return lib().PDF_define_layer(handle("define_layer"), t(name), 0, t(optlist));
}

void PdflibWrapper::begin_layer(std::int64_t layer) {
  trace("begin_layer");
  lib().PDF_begin_layer(handle("begin_layer"), layer);
}

void PdflibWrapper::end_layer() {
  trace("end_layer");
  lib().PDF_end_layer(handle("end_layer"));
}

// Annotations and matchboxes.

void PdflibWrapper::create_annotation(double llx, double lly, double urx, double ury,
                                      const std::string& type, const std::string& optlist) {
  trace("create_annotation");
  NativeTexts t;
  lib().PDF_create_annotation(handle("create_annotation"), llx, lly, urx, ury, t(type), t(optlist));
}

double PdflibWrapper::info_matchbox(const std::string& boxname, std::int64_t num,
                                    const std::string& keyword) {
  trace("info_matchbox");
  NativeTexts t;
  return lib().PDF_info_matchbox(handle("info_matchbox"), t(boxname), 0, num, t(keyword));
}

// Object containers.

std::int64_t PdflibWrapper::poca_new(const std::string& optlist) {
  trace("poca_new");
  // The 8.0.2 table has no container functions. The -1 is a handle that `poca_insert` and
  // `poca_delete` ignore under the same test, so a caller can run one sequence for old and new
  // versions.
  if (get_majorversion() <= 8) return -1;
  NativeTexts t;
  return lib().PDF_poca_new(handle("poca_new"), t(optlist));
}

void PdflibWrapper::poca_insert(std::int64_t container, const std::string& optlist) {
  trace("poca_insert");
  if (get_majorversion() <= 8) return;
  NativeTexts t;
  lib().PDF_poca_insert(handle("poca_insert"), container, t(optlist));
}

void PdflibWrapper::poca_delete(std::int64_t container) {
  trace("poca_delete");
  if (get_majorversion() <= 8) return;
  NativeTexts t;
  // Containers held inside this one are deleted with it, so one call for the outermost is enough.
  lib().PDF_poca_delete(handle("poca_delete"), container, t("recursive=true"));
}

// Path objects.

std::int64_t PdflibWrapper::add_path_point(std::int64_t path, double x, double y,
                                           const std::string& type, const std::string& optlist) {
  trace("add_path_point");
  NativeTexts t;
  // A `path` of -1 starts a new path object; the handle returned is the one to pass for the next
  // point.
  return lib().PDF_add_path_point(handle("add_path_point"), path, x, y, t(type), t(optlist));
}

void PdflibWrapper::draw_path(std::int64_t path, double x, double y, const std::string& optlist) {
  trace("draw_path");
  NativeTexts t;
  // The path object survives drawing and can be drawn again at another point, until `delete_path`
  // frees it.
  lib().PDF_draw_path(handle("draw_path"), path, x, y, t(optlist));
}

void PdflibWrapper::delete_path(std::int64_t path) {
  trace("delete_path");
  lib().PDF_delete_path(handle("delete_path"), path);
}

}  // namespace pdflib
