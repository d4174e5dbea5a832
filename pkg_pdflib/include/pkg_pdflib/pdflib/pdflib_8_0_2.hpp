#pragma once

#include <pkg_pdflib/pdflib/native_library.hpp>

// The function table of PDF library 8.0.2 (70 functions: 9.0.2 without graphics, get_option,
// get_string and containers).
namespace pdflib::pdflib_8_0_2 {
const NativeTable& table();
}
