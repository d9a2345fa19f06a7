#include "likelihood/objective.h"

#include <algorithm>
#include <cmath>

#include "likelihood/likelihood.h"
#include "likelihood/mapping.h"
#include "records/transforms.h"

namespace cladovex {
namespace {

RANGE LogOf(RANGE Range) { return {std::log(Range.Min), std::log(Range.Max)}; }

}  // namespace

double LhPraxis::operator()(std::span<double> Point) {
  if (!Opt.UseContinuousData()) CheckRatesVec(Point);
  std::ranges::copy(Point, Rates.Rates.begin());
  const double Lh = Likelihood(Opt, Trees, Rates);
  if (Lh == Impossible) return ImpossibleScore;
  ImpossibleScore = std::max(ImpossibleScore, -2 * Lh);
  return -Lh;
}

// A discrete free vector holds rates, and the switch rate, kappa and gamma shape, all of which the
// mapping holds within RateRange; kappa and the shape have tighter bounds there, beyond which the
// likelihood is flat.
SEARCHSCALE::SEARCHSCALE(const OPTIONS& Opt, int NoOfRates) {
  if (!Opt.UseContinuousData()) {
    Logs.assign(NoOfRates, LogOf(RateRange));
    return;
  }
  for (const TRANSFORM& Transform : TRANSFORMS)
    if (Opt.*Transform.Est) Logs.push_back(LogOf(Transform.Range));
}

std::vector<double> SEARCHSCALE::ToSearch(std::span<const double> Free) const {
  std::vector<double> Search(Free.size());
  for (size_t I = 0; I < Free.size(); I++) Search[I] = Logs[I].Clamp(std::log(Free[I]));
  return Search;
}

// A value that is no number passes on, for the likelihood to refuse.
void SEARCHSCALE::ToFree(std::span<const double> Search, std::span<double> Free) const {
  for (size_t I = 0; I < Search.size(); I++) Free[I] = std::exp(Logs[I].Clamp(Search[I]));
}

std::vector<double> AtNeutral(const OPTIONS& Opt, const RATES& Rates) {
  std::vector<double> Free = Rates.Rates;
  if (Opt.UseContinuousData()) {
    auto Next = Free.begin();
    for (const TRANSFORM& Transform : TRANSFORMS)
      if (Opt.*Transform.Est) *Next++ = Transform.Neutral;
    return Free;
  }
  if (Rates.Analysis != ANALYSIS_ML) return Free;
  auto Last = Free.end();
  if (Opt.EstGamma) *--Last = RateRange.Max;
  if (Opt.EstKappa) *--Last = KAPPA.Neutral;
  return Free;
}

}  // namespace cladovex
