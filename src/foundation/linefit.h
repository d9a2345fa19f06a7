#pragma once

#include <span>

namespace cladovex {

struct LINEFIT {
  double RSqr = 0;
  double Slope = 0;
  double Intercept = 0;
};

// The least-squares line of Y on X. It is not finite when all X are equal.
LINEFIT CalcRSqr(std::span<const double> X, std::span<const double> Y);

}  // namespace cladovex
