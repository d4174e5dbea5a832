#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx::colortext {

// The shortest decimal text that reads back as the same number, a whole number with ".0"
// (0.5, 1.0, 209.88235294117646, 1e+21, NaN, Infinity).
std::string realText(double value);

// An integer in the given base: white space around it and a leading sign are allowed; empty,
// unreadable or out-of-range text gives nothing.
std::optional<std::int64_t> readInteger(std::string_view text, int base);

// A real number, white space around it allowed; unreadable text gives nothing.
std::optional<double> readReal(std::string_view text);

}  // namespace vx::colortext
