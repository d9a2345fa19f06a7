// The 128-bit IEEE floating-point type, with 113 bits of precision and values down to about
// e^-11350.
#pragma once

#include <limits>

namespace cladovex {

#ifdef __SIZEOF_FLOAT128__
using QUAD = __float128;
#else
using QUAD = long double;
static_assert(std::numeric_limits<QUAD>::digits == 113, "a 128-bit floating-point type is needed");
#endif

QUAD LogQuad(QUAD X);

// log X - Scale ln 2 in 128 bits, rounded to a double; the same to the last bit as rounding
// LogQuad(X) - Scale LogQuad(2).
double RoundedLog(QUAD X, int Scale);

}  // namespace cladovex
