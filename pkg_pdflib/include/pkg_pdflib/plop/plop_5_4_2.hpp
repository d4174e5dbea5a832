#pragma once

#include <pkg_pdflib/pdflib/native_library.hpp>

// The function table of the pCOS query library 5.4.2 (6 functions).
namespace pdflib::plop_5_4_2 {
const NativeTable& table();
}
