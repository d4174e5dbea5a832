#pragma once

#include <string>

namespace pdf_engine {

// Numbers as written into content streams and PDF objects: fixed point, at most five decimals,
// no trailing zeros, no exponent, independent of the locale.
void appendPdfNumber(std::string& out, double value);
std::string pdfNumber(double value);

}  // namespace pdf_engine
