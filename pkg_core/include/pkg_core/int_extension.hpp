#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace IntExtension {

// A size with a unit ("1.5 KiB", "20M", "2 MB") as a whole number of bytes: the first number
// in the text times 1000 (1024 when the unit contains an "i") to the power of the unit letter's
// place in "BKMGTPEZY", truncated toward zero. Absent when there is no number, no unit, an
// unknown unit letter, or a product that does not fit 64 bits.
std::optional<std::int64_t> tryParseBytes(std::string_view text);

}  // namespace IntExtension
