/*
 * Supplies random starting values for a search, and reads or writes the one transform that it
 * estimates. FindEstimated chooses the transform from the options on each call, and the other
 * routines reach its field in Rates through a member pointer, so one body of code serves all four.
 */
#include "inference/extras/searchtools.h"

#include <algorithm>
#include <cmath>

#include "foundation/errors.h"
#include "inference/ml/1dopt.h"
#include "inference/rates.h"
#include "inference/start.h"
#include "likelihood/likelihood.h"
#include "records/transforms.h"

namespace cladovex {
namespace {

const TRANSFORM* FindEstimated(const OPTIONS& Opt) {
  // The order of this list settles which one counts when several are estimated: with kappa and OU
  // both on, kappa is used.
  for (const TRANSFORM* Transform : {&DELTA, &KAPPA, &LAMBDA, &OU})
    if (Opt.*Transform->Est) return Transform;
  return nullptr;
}

const TRANSFORM& Estimated(const OPTIONS& Opt) {
  if (const TRANSFORM* Transform = FindEstimated(Opt)) return *Transform;
  throw Fatal("No transform is estimated.\n");
}

RANGE EstimatedRange(const OPTIONS& Opt) {
  const TRANSFORM* Transform = FindEstimated(Opt);
  return Transform ? Transform->Range : RANGE{Unset, Unset};
}

}  // namespace

void SetRatesVec(std::span<double> Values, RANDSTATES& RS) {
  for (double& Value : Values) Value = RandDouble(RS);
}

double RandMag(double Low, double High, RANDSTATES& RS) {
  // The cast drops the fraction, so 0.01 to 50 gives log10(5000) = 3.7 and then 4 magnitudes:
  // 0.01, 0.1, 1 or 10. Low must be positive and High no smaller than Low.
  const int Magnitudes = static_cast<int>(std::log10(High / Low)) + 1;
  return Low * std::pow(10, RandIntRange(RS, Magnitudes));
}

double SetRandStaes(const OPTIONS& Opt, RATES& Rates) {
  // The two draws stand in separate statements because their order within one expression would be
  // unspecified, and the same seed could then give other values.
  const double Scale = RandScale(Rates.RS);
  const double Value = RandDouble(Rates.RS) * Scale;
  std::ranges::fill(RatesInUse(Opt, Rates), Value);
  return Value;
}

double SetMinConP(const OPTIONS& Opt) { return EstimatedRange(Opt).Min; }
double SetMaxConP(const OPTIONS& Opt) { return EstimatedRange(Opt).Max; }
double SetAveConP(const OPTIONS& Opt) { return EstimatedRange(Opt).Middle(); }

double GetConP(const OPTIONS& Opt, const RATES& Rates) { return Rates.*Estimated(Opt).Value; }

void SetConP(const OPTIONS& Opt, RATES& Rates, double Value) {
  const TRANSFORM& Single = Estimated(Opt);
  Rates.*Single.Value = Value;
  if (Rates.Analysis != ANALYSIS_ML || !Opt.UseContinuousData()) return;

  // A search's next evaluation takes the transforms from the free vector.
  int Position = 0;
  for (const TRANSFORM& Transform : TRANSFORMS) {
    // Position counts the estimated transforms listed before this one, so the write must come
    // before the increment. With one estimated ahead of it, the value goes to Rates.Rates[1].
    if (Transform.Value == Single.Value) Rates.Rates[Position] = Value;
    if (Opt.*Transform.Est) Position++;
  }
}

void UpDateBestLh(const OPTIONS& Opt, const RATES& Rates, double& BestLh, double& BestValue) {
  if (!IsBetterLh(Rates.Lh, BestLh)) return;
  // Both change together, so BestValue stays the value that gave BestLh.
  BestLh = Rates.Lh;
  BestValue = GetConP(Opt, Rates);
}

double SetRandConRates(const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  SetConP(Opt, Rates, SetDefConP(Estimated(Opt)));
  return Likelihood(Opt, Trees, Rates);
}

}  // namespace cladovex
