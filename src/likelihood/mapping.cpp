/*
 * Spreads a packed vector of values over the named parameters of a state. MapRates chooses the
 * layout by data type and analysis, while MapModelFile reads a stored record instead. No names
 * accompany the values, so the order in which each function consumes them is the format, and
 * writers must keep to it.
 */
#include "likelihood/mapping.h"

#include <algorithm>
#include <array>

#include "records/transforms.h"

namespace cladovex {
namespace {

// A chain's free vector is these in a row; each model has one or two that are not empty.
auto ConParameters(auto& Rates) {
  // MapMCMCConRates and MapConValsToRates both rely on this order, which makes one the inverse of
  // the other. A change here alters the layout of the chain's vector.
  auto& Contrast = Rates.ContrastRates;
  return std::array{&Rates.Alpha, &Rates.Beta, &Contrast.Alpha, &Contrast.SigmaSq,
                    &Contrast.RegBeta};
}

void MapMCMCConRates(RATES& Rates) {
  // The parameter vectors must already have their final sizes, since these decide how many values
  // each takes.
  auto Next = Rates.Rates.begin();
  for (std::vector<double>* Values : ConParameters(Rates))
    for (double& Value : *Values) Value = *Next++;
}

// Sets every model rate; FreeValue(I) is the value of the I-th unrestricted one. A fixed rate is
// held in the rates' range as a free one is, also under reversible jump, whose own zeros enter as
// ZeroRate.
void ApplyRestrictions(const OPTIONS& Opt, RATES& Rates, auto FreeValue) {
  // Free counts unrestricted rates only: if rates 0 and 2 are free and rate 1 is fixed, rate 2
  // takes free value 1.
  int Free = 0;
  for (int Rate = 0; Rate < Opt.NoOfRates(); Rate++) {
    if (Opt.ResTypes[Rate] == RES_NONE) Rates.FullRates[Rate] = FreeValue(Free++);
    if (Opt.ResTypes[Rate] == RES_CONST)
      Rates.FullRates[Rate] = RateRange.Clamp(Opt.ResConst[Rate]);
  }
  // Restricted rates are copied in a second pass, after every free and fixed rate has its value.
  for (int Rate = 0; Rate < Opt.NoOfRates(); Rate++)
    Rates.FullRates[Rate] = Rates.FullRates[FindRatePos(Opt, Rate)];
}

void MapRJRates(const OPTIONS& Opt, RATES& Rates) {
  ApplyRestrictions(Opt, Rates, [&](int Free) {
    // With groups 0, ZeroGroup, 0 and a single value 0.5, the three free rates become 0.5,
    // ZeroRate and 0.5.
    const int Group = Rates.MappingVect[Free];
    return Group == ZeroGroup ? ZeroRate : Rates.Rates[Group];
  });
}

void MapDiscreteRates(const OPTIONS& Opt, RATES& Rates) {
  CheckRatesVec(Rates.Rates);
  if (Opt.UseRModel) {
    std::ranges::fill(Rates.FullRates, Opt.RModelP == Unset ? Rates.Rates[0] : Opt.RModelP);
  } else {
    ApplyRestrictions(Opt, Rates, [&](int Free) { return Rates.Rates[Free]; });
    for (double& Rate : Rates.FullRates) Rate = RateRange.Clamp(Rate);
  }
  // In a chain the switch rate, kappa and gamma are not read from the free vector and keep the
  // values they have in Rates.
  if (Rates.Analysis == ANALYSIS_MCMC) return;

  // The extras follow the free rates in this fixed order, each present only if estimated. With two
  // free rates, a covarion and gamma but no kappa, entry 2 is the switch rate and entry 3 is
  // gamma.
  auto Next = Rates.Rates.begin() + NoOfFreeRates(Opt);
  if (Opt.UseCovarion) Rates.CVOnOff = Rates.CVOffOn = *Next++;
  if (Opt.EstKappa) Rates.Kappa = std::min(*Next++, MaxSearchKappa);
  if (Opt.EstGamma) Rates.Gamma = std::max(*Next, FixedGammaRange.Min);
}

}  // namespace

void MapRates(const OPTIONS& Opt, RATES& Rates) {
  if (!Opt.UseContinuousData())
    Opt.UseRJMCMC ? MapRJRates(Opt, Rates) : MapDiscreteRates(Opt, Rates);
  else if (Rates.Analysis == ANALYSIS_MCMC)
    MapMCMCConRates(Rates);
  else
    MapConParams(Opt, Rates, Rates.Rates);
}

void MapModelFile(const OPTIONS& Opt, RATES& Rates) {
  auto Next = Rates.ModelFile->ModelP[Rates.ModelNo].begin();
  // The range is ignored, so stored values enter unclamped. For continuous data they land in
  // Rates.Rates, which the next step spreads over the parameters.
  ForEachModelValue(Opt, Rates, [&](double& Value, RANGE) { Value = *Next++; });
  if (Opt.UseContinuousData()) MapMCMCConRates(Rates);
  // The record holds one rate for this model, so the others are filled from it.
  if (Opt.UseRModel) std::ranges::fill(Rates.FullRates, Rates.FullRates[0]);
}

void CheckRatesVec(std::span<double> Values) {
  for (double& Value : Values) Value = IsNum(Value) ? RateRange.Clamp(Value) : RateRange.Min;
}

void MapConParams(const OPTIONS& Opt, RATES& Rates, std::span<const double> Values) {
  auto Next = Values.begin();
  // Only an estimated transform consumes a value, so Values is packed, without gaps for the
  // others.
  for (const TRANSFORM& Transform : TRANSFORMS)
    if (Opt.*Transform.Est) Rates.*Transform.Value = Transform.Range.Clamp(*Next++);
}

std::vector<double> MapConValsToRates(const RATES& Rates) {
  std::vector<double> Free;
  for (const std::vector<double>* Values : ConParameters(Rates))
    Free.insert(Free.end(), Values->begin(), Values->end());
  return Free;
}

}  // namespace cladovex
