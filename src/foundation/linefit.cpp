/*
 * Sums the points in one pass and derives slope, intercept and squared correlation from five
 * totals.
 */
#include "foundation/linefit.h"

#include <cmath>

namespace cladovex {

LINEFIT CalcRSqr(std::span<const double> X, std::span<const double> Y) {
  double Sx = 0, Sy = 0, Sxx = 0, Syy = 0, Sxy = 0;
  // Y must hold at least as many values as X.
  for (size_t I = 0; I < X.size(); I++) {
    Sx += X[I];
    Sy += Y[I];
    Sxx += X[I] * X[I];
    Syy += Y[I] * Y[I];
    Sxy += X[I] * Y[I];
  }
  const auto N = static_cast<double>(X.size());
  const double Slope = (Sxy - Sx * Sy / N) / (Sxx - Sx * Sx / N);
  // With all Y equal the exact quotient is 0 / 0.
  const double R = (N * Sxy - Sx * Sy) / std::sqrt((N * Sxx - Sx * Sx) * (N * Syy - Sy * Sy));
  return {.RSqr = R * R, .Slope = Slope, .Intercept = Sy / N - Sx / N * Slope};
}

}  // namespace cladovex
