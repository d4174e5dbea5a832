#pragma once

#include <optional>
#include <string_view>

// Reads a decimal floating-point text ("12", "-3.9", ".5", "1e-3") without regard to the
// process locale, which may use a decimal comma. The whole text must be the number; overflow
// gives an infinity, underflow zero. Absent for anything else.
std::optional<double> parseDecimalText(std::string_view text);
