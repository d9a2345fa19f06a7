#include "inference/mcmc/moves.h"

#include <algorithm>
#include <cmath>

#include "foundation/mathlib.h"

namespace cladovex {
namespace {

// MassInRange(X) is in proportion to the chance that one Draw(X) lands in the range.
double DrawInRange(RATES& Rates, double X, RANGE Range, auto Draw, auto MassInRange) {
  const double Old = Range.Clamp(X);
  double New = Draw(Old);
  while (!Range.Holds(New)) New = Draw(Old);
  Rates.LnHastings += std::log(MassInRange(Old) / MassInRange(New));
  return New;
}

}  // namespace

double WindowStep(RANDSTATES& RS, double X, double Width) {
  return X + (Width * RandDouble(RS) - Width / 2);
}

double MultePram(RATES& Rates, double X, double Width, RANGE Range) {
  return DrawInRange(
      Rates, X, Range, [&](double From) { return WindowStep(Rates.RS, From, Width); },
      [&](double From) {
        return std::min(Width / 2, Range.Max - From) + std::min(Width / 2, From - Range.Min);
      });
}

double ChangeRate(RATES& Rates, double X, double SD, RANGE Range) {
  // A wider step would be no bolder, and would only need more draws.
  return NormalInRange(Rates, X, std::min(SD, Range.Width()), Range);
}

double NormalInRange(RATES& Rates, double X, double SD, RANGE Range) {
  return DrawInRange(
      Rates, X, Range, [&](double From) { return RandNormal(Rates.RS, From, SD); },
      [&](double From) { return ndtr((Range.Max - From) / SD) - ndtr((Range.Min - From) / SD); });
}

}  // namespace cladovex
