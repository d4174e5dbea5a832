#pragma once

namespace DoubleExtension {

// x rounded to n decimals (halves away from zero). Throws vx::UnsupportedError when x times ten
// to the n is not finite.
double toPrecisionV1(double x, int decimals);

// True when x and other differ by less than 1e-9; false when either is not a number.
bool equals(double x, double other);

// A colour channel given as a fraction 0..1 as a byte: x times 255, rounded (halves away from
// zero), keeping only the low 8 bits (1.2 gives 50, -0.1 gives 230). Throws vx::UnsupportedError
// when x is not finite.
int toInt8(double x);

}  // namespace DoubleExtension
