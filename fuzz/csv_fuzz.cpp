// Any bytes as a separated-text file, through the line reader and every dialect.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "pkg_spreadsheet/csv.hpp"
#include "pkg_spreadsheet/spreadsheet.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto lines = vx::readTextLines(std::string(reinterpret_cast<const char*>(data), size));
  for (const vx::CSV* dialect : {&vx::CSV::comma, &vx::CSV::semicolon, &vx::CSV::tab}) {
    try {
      dialect->parseLines(lines);
    } catch (const std::exception&) {
    }
  }
  return 0;
}
