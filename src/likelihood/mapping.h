// From a state's free vector, or its stored model, to the parameters that a likelihood reads.
#pragma once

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

// Calls Visit on each value that a model file stores of a state, in the file's order.
void ForEachModelValue(const OPTIONS& Opt, auto& Rates, auto Visit) {
  if (Opt.UseContinuousData()) {
    for (auto& Value : Rates.Rates) Visit(Value);
    if (Opt.EstKappa) Visit(Rates.Kappa);
    if (Opt.EstLambda) Visit(Rates.Lambda);
    if (Opt.EstDelta) Visit(Rates.Delta);
    if (Opt.EstOU) Visit(Rates.OU);
    return;
  }
  const int NoOfFullRates = Opt.UseRModel ? 1 : Opt.NoOfRates();
  for (int Rate = 0; Rate < NoOfFullRates; Rate++) Visit(Rates.FullRates[Rate]);
  for (auto& Pi : Rates.Pis) Visit(Pi);
  if (Opt.UseCovarion) {
    Visit(Rates.CVOnOff);
    Visit(Rates.CVOffOn);
  }
  if (Opt.EstGamma) Visit(Rates.Gamma);
  if (Opt.EstKappa) Visit(Rates.Kappa);
}

}  // namespace cladovex
