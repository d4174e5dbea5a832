#pragma once

#include <pkg_pdflib/pdflib/native_library.hpp>

// The function table of PDF library 10.0.0 (69 functions).
namespace pdflib::pdflib_10_0_0 {
const NativeTable& table();
}
