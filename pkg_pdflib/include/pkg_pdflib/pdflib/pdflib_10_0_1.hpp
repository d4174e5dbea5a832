#pragma once

#include <pkg_pdflib/pdflib/native_library.hpp>

// The function table of PDF library 10.0.1: the same 69 functions as 10.0.0.
namespace pdflib::pdflib_10_0_1 {
const NativeTable& table();
}
