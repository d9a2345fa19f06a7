/*
 * Follows tied rates to their source and counts the parameters to estimate.
 */
#include "records/options.h"

#include <algorithm>

namespace cladovex {

// The ties must not form a loop, or the search would not end.
int FindRatePos(const OPTIONS& Opt, int Rate) {
  while (Opt.ResTypes[Rate] == RES_RATE) Rate = Opt.ResNo[Rate];
  return Rate;
}

int NoOfFreeRates(const OPTIONS& Opt) {
  if (Opt.UseRModel) return Opt.RModelP == Unset ? 1 : 0;
  return static_cast<int>(std::ranges::count(Opt.ResTypes, RES_NONE));
}

int FindNoOfRates(const OPTIONS& Opt) {
  if (Opt.Analysis == ANALYSIS_MCMC) return NoOfFreeRates(Opt);
  return NoOfFreeRates(Opt) + Opt.UseCovarion + Opt.EstKappa + Opt.EstGamma;
}

}  // namespace cladovex
