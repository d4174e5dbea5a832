/*
 * Says which C functions the 8.0.2 binding has. `selectRow` picks `table` for the key "8_0_2",
 * `Pdflib` hands the result to `NativeLibrary`, and its constructor marks each listed function as
 * a member; for the rest `offers` answers false. The version branches of PdflibWrapper must agree
 * with this list.
 */
#include <pkg_pdflib/pdflib/pdflib_8_0_2.hpp>

#include <iterator>

namespace pdflib::pdflib_8_0_2 {

namespace {
// PDF_set_parameter, PDF_setlinecap, PDF_setlinejoin and PDF_setmiterlimit are here because the
// wrapper calls them when the major version is 8 or less. PDF_get_string and the poca functions
// are absent: for this version `get_string` asks PDF_get_parameter instead and the poca methods
// return early. A name added or removed here needs a look at those branches.
constexpr NativeFunction kFunctions[] = {
    NativeFunction::PDF_add_path_point,
    NativeFunction::PDF_arc,
    NativeFunction::PDF_arcn,
    NativeFunction::PDF_begin_document,
    NativeFunction::PDF_begin_layer,
    NativeFunction::PDF_begin_page_ext,
    NativeFunction::PDF_circle,
    NativeFunction::PDF_clip,
    NativeFunction::PDF_close_pdi_document,
    NativeFunction::PDF_close_pdi_page,
    NativeFunction::PDF_closepath,
    NativeFunction::PDF_closepath_stroke,
    NativeFunction::PDF_create_annotation,
    NativeFunction::PDF_create_gstate,
    NativeFunction::PDF_create_textflow,
    NativeFunction::PDF_define_layer,
    NativeFunction::PDF_delete,
    NativeFunction::PDF_delete_path,
    NativeFunction::PDF_draw_path,
    NativeFunction::PDF_ellipse,
    NativeFunction::PDF_end_document,
    NativeFunction::PDF_end_layer,
    NativeFunction::PDF_end_page_ext,
    NativeFunction::PDF_fill,
    NativeFunction::PDF_fill_imageblock,
    NativeFunction::PDF_fill_pdfblock,
    NativeFunction::PDF_fill_stroke,
    NativeFunction::PDF_fill_textblock,
    NativeFunction::PDF_fit_image,
    NativeFunction::PDF_fit_pdi_page,
    NativeFunction::PDF_fit_textflow,
    NativeFunction::PDF_get_errmsg,
    NativeFunction::PDF_get_majorversion,
    NativeFunction::PDF_get_minorversion,
    NativeFunction::PDF_get_parameter,
    NativeFunction::PDF_get_pdi_parameter,
    NativeFunction::PDF_get_pdi_value,
    NativeFunction::PDF_info_font,
    NativeFunction::PDF_info_image,
    NativeFunction::PDF_info_matchbox,
    NativeFunction::PDF_info_pdi_page,
    NativeFunction::PDF_info_textflow,
    NativeFunction::PDF_lineto,
    NativeFunction::PDF_load_font,
    NativeFunction::PDF_load_image,
    NativeFunction::PDF_makespotcolor,
    NativeFunction::PDF_moveto,
    NativeFunction::PDF_new,
    NativeFunction::PDF_open_pdi_document,
    NativeFunction::PDF_open_pdi_page,
    NativeFunction::PDF_pcos_get_number,
    NativeFunction::PDF_pcos_get_string,
    NativeFunction::PDF_restore,
    NativeFunction::PDF_rotate,
    NativeFunction::PDF_save,
    NativeFunction::PDF_scale,
    NativeFunction::PDF_set_gstate,
    NativeFunction::PDF_set_info,
    NativeFunction::PDF_set_option,
    NativeFunction::PDF_set_parameter,
    NativeFunction::PDF_setcolor,
    NativeFunction::PDF_setfont,
    NativeFunction::PDF_setlinecap,
    NativeFunction::PDF_setlinejoin,
    NativeFunction::PDF_setlinewidth,
    NativeFunction::PDF_setmiterlimit,
    NativeFunction::PDF_show_xy,
    NativeFunction::PDF_skew,
    NativeFunction::PDF_stroke,
    NativeFunction::PDF_translate,
};
}  // namespace

// Both the table and the array it points to have static storage, so the reference stays valid for
// the whole run. The size comes from the array itself and needs no change with the list.
const NativeTable& table() {
  static constexpr NativeTable kTable{"pdflib_8_0_2", kFunctions, std::size(kFunctions)};
  return kTable;
}

}  // namespace pdflib::pdflib_8_0_2
