// Horner's rule. The coefficients run from the highest power down to the constant term.
#pragma once

#include <span>

namespace cladovex {

inline double polevl(double X, std::span<const double> Coefficients) {
  double Sum = Coefficients.front();
  for (const double Coefficient : Coefficients.subspan(1)) Sum = Sum * X + Coefficient;
  return Sum;
}

// With a leading coefficient of 1 that is not stored.
inline double p1evl(double X, std::span<const double> Coefficients) {
  double Sum = 1;
  for (const double Coefficient : Coefficients) Sum = Sum * X + Coefficient;
  return Sum;
}

}  // namespace cladovex
