/*
 * Lists the PLOP functions that a binding for this library version may call, and hands them out as
 * one shared constant table.
 */
#include <iterator>
#include <pkg_pdflib/plop/plop_5_4_2.hpp>

namespace pdflib::plop_5_4_2 {

namespace {
constexpr NativeFunction kFunctions[] = {
    NativeFunction::PLOP_close_document,
    NativeFunction::PLOP_delete,
    NativeFunction::PLOP_new,
    NativeFunction::PLOP_open_document,
    NativeFunction::PLOP_pcos_get_number,
    NativeFunction::PLOP_pcos_get_string,
};
}  // namespace

const NativeTable& table() {
  // Taking the count from the array keeps both in step.
  static constexpr NativeTable kTable{"plop_5_4_2", kFunctions, std::size(kFunctions)};
  return kTable;
}

}  // namespace pdflib::plop_5_4_2
