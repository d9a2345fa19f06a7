#include "inference/mcmc/moves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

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
  // Drawing again until a draw lands in the range takes some 2.5 SD / Width draws, which for a
  // range far narrower than the step never ends. There the same truncated normal comes from a
  // uniform draw in the range, kept with the normal's density relative to its peak, which lies in
  // the range at From; nearly always the first draw is kept. The mass in the range is then the sum
  // of two small positive terms, where the difference of the two tails would lose it to rounding.
  constexpr double NarrowShare = 1e-3;
  if (!(Range.Width() < NarrowShare * SD))
    return DrawInRange(
        Rates, X, Range, [&](double From) { return RandNormal(Rates.RS, From, SD); },
        [&](double From) { return ndtr((Range.Max - From) / SD) - ndtr((Range.Min - From) / SD); });

  const double Scale = SD * std::numbers::sqrt2;
  return DrawInRange(
      Rates, X, Range,
      [&](double From) {
        for (;;) {
          const double Y = RandUniDouble(Rates.RS, Range.Min, Range.Max);
          const double Z = (Y - From) / SD;
          if (RandDouble(Rates.RS) <= std::exp(-0.5 * Z * Z)) return Y;
        }
      },
      [&](double From) {
        return CentralErf((Range.Max - From) / Scale) + CentralErf((From - Range.Min) / Scale);
      });
}

}  // namespace cladovex
