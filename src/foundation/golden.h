// Golden-section search (Kiefer 1953).
#pragma once

#include <functional>

namespace cladovex {

struct BRACKET {
  double A = 0;
  double B = 0;  // the first guess, between the ends
  double C = 0;
};

struct MINIMUM {
  double X = 0;
  double Value = 0;
};

// Narrows the bracket until its width is within Tol of the position, or MaxEvals are spent. It only
// compares values, so the objective may be infinite.
MINIMUM golden(const std::function<double(double)>& Objective, BRACKET Bracket, double Tol,
               int MaxEvals);

}  // namespace cladovex
