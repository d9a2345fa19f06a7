#include "likelihood/objective.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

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
    for (const TRANSFORM& Transform : TRANSFORMS) {
      if (!(Opt.*Transform.Est)) continue;
      const RANGE Range = Transform.Range;
      if (Transform.Value == OU.Value) {
        Logs.push_back(LogOf(Range));
        Shift.push_back(0);
        Box.push_back(LogOf(Range));
      } else {
        Logs.push_back(std::nullopt);
        Shift.push_back(1 - Range.Min);
        Box.push_back({1, Range.Max + Shift.back()});
      }
    }
    return;
  }
  Logs.assign(Rates.NoOfRates(), LogOf(RateRange));
  Shift.assign(Rates.NoOfRates(), 0);
  if (const auto Kappa = KappaPosition(Opt, Rates)) Logs[*Kappa] = std::nullopt;
}

std::vector<double> SEARCHSCALE::ToSearch(std::span<const double> Free) const {
  std::vector<double> Search(Free.size());
  for (size_t I = 0; I < Free.size(); I++)
    Search[I] = Logs[I] ? Logs[I]->Clamp(std::log(Free[I])) : Free[I] + Shift[I];
  return Search;
}

// A value that is no number passes on, for the likelihood to refuse.
void SEARCHSCALE::ToFree(std::span<const double> Search, std::span<double> Free) const {
  for (size_t I = 0; I < Search.size(); I++)
    Free[I] = Logs[I] ? std::exp(Logs[I]->Clamp(Search[I])) : Search[I] - Shift[I];
}

double SEARCHSCALE::Outside(std::span<const double> Search) const {
  double Squares = 0;
  for (size_t I = 0; I < Box.size(); I++) {
    // A value that is no number is left for the likelihood to refuse.
    const double Beyond = Search[I] - Box[I].Clamp(Search[I]);
    if (!std::isnan(Beyond)) Squares += Beyond * Beyond;
  }
  return Squares;
}

}  // namespace cladovex
