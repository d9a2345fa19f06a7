#include "likelihood/objective.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "likelihood/likelihood.h"
#include "likelihood/mapping.h"
#include "records/transforms.h"

namespace cladovex {
namespace {

RANGE LogOf(RANGE Range) { return {std::log(Range.Min), std::log(Range.Max)}; }

// Where kappa is in a discrete search, if it is estimated there.
std::optional<size_t> KappaPosition(const OPTIONS& Opt, const RATES& Rates) {
  if (Opt.UseContinuousData() || Rates.Analysis != ANALYSIS_ML || !Opt.EstKappa) return {};
  return Rates.Rates.size() - 1 - (Opt.EstGamma ? 1 : 0);
}

}  // namespace

double LhPraxis::operator()(std::span<double> Point) {
  if (!Opt.UseContinuousData()) CheckRatesVec(Point);
  std::ranges::copy(Point, Rates.Rates.begin());
  const double Lh = Likelihood(Opt, Trees, Rates);
  if (Lh == Impossible) return ImpossibleScore;
  ImpossibleScore = std::max(ImpossibleScore, -2 * Lh);
  return -Lh;
}

// A discrete search holds its rates, switch rate and shape in RateRange; the shape has a tighter
// lower bound, below which the likelihood is flat.
SEARCHSCALE::SEARCHSCALE(const OPTIONS& Opt, const RATES& Rates) {
  if (Opt.UseContinuousData()) {
    for (const TRANSFORM& Transform : TRANSFORMS)
      if (Opt.*Transform.Est)
        Logs.push_back(Transform.Value == OU.Value ? std::optional(LogOf(Transform.Range))
                                                   : std::nullopt);
    return;
  }
  Logs.assign(Rates.NoOfRates(), LogOf(RateRange));
  if (const auto Kappa = KappaPosition(Opt, Rates)) Logs[*Kappa] = std::nullopt;
}

std::vector<double> SEARCHSCALE::ToSearch(std::span<const double> Free) const {
  std::vector<double> Search(Free.begin(), Free.end());
  for (size_t I = 0; I < Free.size(); I++)
    if (Logs[I]) Search[I] = Logs[I]->Clamp(std::log(Free[I]));
  return Search;
}

// A value that is no number passes on, for the likelihood to refuse.
void SEARCHSCALE::ToFree(std::span<const double> Search, std::span<double> Free) const {
  for (size_t I = 0; I < Search.size(); I++)
    Free[I] = Logs[I] ? std::exp(Logs[I]->Clamp(Search[I])) : Search[I];
}

void SEARCHSCALE::StepInside(std::span<double> Free) const {
  constexpr double Near = 2;  // on the logarithms, a factor of e squared
  const auto Height = [&](size_t I) { return Logs[I] ? std::log(Free[I]) - Logs[I]->Max : -Near; };
  bool AtBound = false;
  for (size_t I = 0; I < Free.size(); I++) AtBound = AtBound || Height(I) >= 0;
  if (!AtBound) return;
  for (size_t I = 0; I < Free.size(); I++)
    if (Height(I) > -Near) Free[I] /= std::numbers::e;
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
  if (Opt.EstGamma) Free.back() = RateRange.Max;
  if (const auto Kappa = KappaPosition(Opt, Rates)) Free[*Kappa] = KAPPA.Neutral;
  return Free;
}

std::vector<std::vector<double>> AtKappaEnds(const OPTIONS& Opt, const RATES& Rates) {
  const auto Kappa = KappaPosition(Opt, Rates);
  if (!Kappa) return {};
  std::vector<std::vector<double>> Ends = {Rates.Rates, Rates.Rates};
  Ends[0][*Kappa] = RateRange.Min;
  Ends[1][*Kappa] = MaxSearchKappa;
  return Ends;
}

}  // namespace cladovex
