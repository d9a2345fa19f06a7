// From a state's free vector, or its stored model, to the parameters that a likelihood reads.
#pragma once

#include <limits>
#include <span>
#include <vector>

#include "records/options.h"
#include "records/rates.h"

namespace cladovex {

// The largest kappa of a discrete model's search.
inline constexpr double MaxSearchKappa = 5;

void MapRates(const OPTIONS& Opt, RATES& Rates);
void MapModelFile(const OPTIONS& Opt, RATES& Rates);

// Brings discrete rates into RateRange; one that is no usable number becomes the smallest rate.
void CheckRatesVec(std::span<double> Values);

// Sets the estimated transforms from Values, in the order of TRANSFORMS, each within its range.
void MapConParams(const OPTIONS& Opt, RATES& Rates, std::span<const double> Values);

// A continuous or contrast model's parameters as the free vector of a chain.
std::vector<double> MapConValsToRates(const RATES& Rates);

// What reversible jump gives a rate that it sets to zero: a rate of exactly 0 can make a state
// unreachable, and the data impossible.
inline constexpr double ZeroRate = 1e-21;

// Calls Visit on each value that a model file stores of a state, in the file's order, with the
// range that a chain keeps it in.
void ForEachModelValue(const OPTIONS& Opt, auto& Rates, auto Visit) {
  if (Opt.UseContinuousData()) {
    constexpr RANGE Unbounded = {-std::numeric_limits<double>::max(),
                                 std::numeric_limits<double>::max()};
    for (auto& Value : Rates.Rates) Visit(Value, Unbounded);
    if (Opt.EstKappa) Visit(Rates.Kappa, KappaRange);
    if (Opt.EstLambda) Visit(Rates.Lambda, LambdaRange);
    if (Opt.EstDelta) Visit(Rates.Delta, DeltaRange);
    if (Opt.EstOU) Visit(Rates.OU, OURange);
    return;
  }
  const int NoOfFullRates = Opt.UseRModel ? 1 : Opt.NoOfRates();
  for (int Rate = 0; Rate < NoOfFullRates; Rate++)
    Visit(Rates.FullRates[Rate], RANGE{ZeroRate, RateRange.Max});
  // Fractions, or 1 each where the model has none.
  for (auto& Pi : Rates.Pis) Visit(Pi, RANGE{0, 1});
  if (Opt.UseCovarion) {
    Visit(Rates.CVOnOff, RateRange);
    Visit(Rates.CVOffOn, RateRange);
  }
  if (Opt.EstGamma) Visit(Rates.Gamma, RateRange);
  if (Opt.EstKappa) Visit(Rates.Kappa, KappaRange);
}

}  // namespace cladovex
