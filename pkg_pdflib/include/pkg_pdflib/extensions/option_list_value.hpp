#pragma once

#include <string>

namespace pdflib {

// A text as a value inside option-list braces: braces and backslashes escaped, so that text from
// outside (a folder name, the note of a source PDF) can never end the value or add an option.
std::string optionListValue(const std::string& text);

}  // namespace pdflib
