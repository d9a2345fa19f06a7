#include "inference/ml/1dopt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

#include "foundation/golden.h"
#include "likelihood/likelihood.h"
#include "likelihood/objective.h"

namespace cladovex {
namespace {

using FUNCTION = std::function<double(double)>;

// The powers of ten from 1e-10 to the largest rate.
std::vector<double> PowersOfTenOfRates() {
  std::vector<double> Powers;
  for (int Power = -10; std::pow(10.0, Power) <= RateRange.Max; Power++)
    Powers.push_back(std::pow(10.0, Power));
  return Powers;
}

MINIMUM Search(const FUNCTION& Objective, BRACKET Bracket) {
  constexpr double Tolerance = 1e-5;
  constexpr int MaxEvals = 500;
  return golden(Objective, Bracket, Tolerance, MaxEvals);
}

// A tie keeps the earlier one.
void KeepBest(MINIMUM& Best, MINIMUM Found) {
  if (Found.Value < Best.Value) Best = Found;
}

// A bracket's search never reaches its ends, so a maximum at a bound is looked for there.
void KeepBounds(MINIMUM& Best, const FUNCTION& Objective, RANGE Range) {
  for (const double Bound : {Range.Min, Range.Max}) KeepBest(Best, {Bound, Objective(Bound)});
}

// Searches the bracket of the best of Points, ascending in Range, and keeps the better of the two.
void SearchAroundTheBestOf(MINIMUM& Best, const FUNCTION& Objective,
                           const std::vector<double>& Points, RANGE Range) {
  std::vector<MINIMUM> Scan;
  for (const double X : Points) Scan.push_back({X, Objective(X)});
  const auto Lowest = std::ranges::min_element(Scan, {}, &MINIMUM::Value);
  const double Below = Lowest == Scan.begin() ? Range.Min : std::prev(Lowest)->X;
  const double Above = std::next(Lowest) == Scan.end() ? Range.Max : std::next(Lowest)->X;
  KeepBest(Best, *Lowest);
  KeepBest(Best, Search(Objective, {Below, Lowest->X, Above}));
}

// The likelihood levels off at high rates, where a single wide bracket would lose its way. On a
// long tree the peak can lie far below the first bracket, whose points then all lie on that level
// and are steered by its rounding alone: a scan by powers of ten brackets the peak wherever it is.
double Opt1DDesc(const FUNCTION& Objective) {
  MINIMUM Best = Search(Objective, {0, 0.05, 0.1});
  for (const double Top : {1.0, 10.0, 100.0, 1000.0})
    KeepBest(Best, Search(Objective, {0, Top / 2, Top}));
  SearchAroundTheBestOf(Best, Objective, PowersOfTenOfRates(), RateRange);
  KeepBounds(Best, Objective, RateRange);
  return Best.X;
}

// A search across the whole range has no bracket where the likelihood levels off towards a bound,
// as it does under a strong OU, and can follow that slope away from a higher peak inside; OU's
// range exceeds the scale of the tree's depths by orders of magnitude, so that random starts seldom
// land near such a peak. A scan brackets the best of its points, which halve from the bound.
void ScanOU(MINIMUM& Best, const FUNCTION& Objective) {
  constexpr int Points = 16;
  const RANGE Range = OU.Range;
  std::vector<double> Scan;
  for (int No = 0; No < Points; No++) Scan.push_back(Range.Max * std::ldexp(1.0, No + 1 - Points));
  SearchAroundTheBestOf(Best, Objective, Scan, Range);
}

double Opt1DTransform(const OPTIONS& Opt, RANDSTATES& RS, const FUNCTION& Objective) {
  const TRANSFORM& Transform = *std::ranges::find_if(
      TRANSFORMS, [&](const TRANSFORM& Candidate) { return Opt.*Candidate.Est; });
  const RANGE Range = Transform.Range;
  const double Default = SetDefConP(Transform);

  MINIMUM Best = {Default, Objective(Default)};
  for (int Try = 0; Try < Opt.MLTries; Try++) {
    const double Start = Try == 0 ? Default : RandUniDouble(RS, Range.Min, Range.Max);
    KeepBest(Best, Search(Objective, {Range.Min, Start, Range.Max}));
  }
  if (Transform.Est == OU.Est) ScanOU(Best, Objective);
  KeepBounds(Best, Objective, Range);
  return Best.X;
}

}  // namespace

void Opt1D(const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  const FUNCTION Opt1DFunc = [&](double X) {
    Rates.Rates[0] = X;
    const double Lh = Likelihood(Opt, Trees, Rates);
    return Lh == Impossible ? std::numeric_limits<double>::infinity() : -Lh;
  };
  Rates.Rates[0] =
      Opt.UseContinuousData() ? Opt1DTransform(Opt, Rates.RS, Opt1DFunc) : Opt1DDesc(Opt1DFunc);
}

double SetDefConP(const TRANSFORM& Transform) {
  return std::max(Transform.Neutral, 2 * Transform.Range.Min);
}

}  // namespace cladovex
