#pragma once

#include <pkg_pdflib/pdflib/native_library.hpp>

// The function table of PDF library 9.0.2 (78 functions, the union of all PDF tables).
namespace pdflib::pdflib_9_0_2 {
const NativeTable& table();
}
