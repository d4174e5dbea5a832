#pragma once

#include <string>

namespace pdflib {

// The shortest decimal text that reads back as `value`, locale-free; a whole number keeps one
// decimal place (10 gives "10.0").
std::string shortestDecimal(double value);

}  // namespace pdflib
