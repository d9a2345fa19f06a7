// Further special functions and the inverse distribution functions. They report a problem as those
// of mathlib.h do.
#pragma once

#include <cmath>

namespace cladovex {

double erf(double X);
double erfc(double X);

// exp(X^2), or exp(-X^2) for a negative Sign.
double expx2(double X, int Sign);

// The chi-square distribution function and its complement, for DF >= 1.
double chdtr(double DF, double X);
double chdtrc(double DF, double X);

// The X at which ndtr(X), igamc(A, X) or chdtrc(DF, X) is Y.
double ndtri(double Y);
double igami(double A, double Y);
double chdtri(double DF, double Y);

inline bool isfinite(double X) { return std::isfinite(X); }
inline bool signbit(double X) { return std::signbit(X); }

}  // namespace cladovex
