#pragma once

#include <cstddef>
#include <string>

namespace vx {

// The spreadsheet name of a column counted from 0: A to Z, then AA, AB, ...
inline std::string columnLetters(std::size_t column) {
  std::string letters;
  std::size_t n = column + 1;
  while (n > 0) {
    --n;
    letters.insert(letters.begin(), static_cast<char>('A' + n % 26));
    n /= 26;
  }
  return letters;
}

}  // namespace vx
