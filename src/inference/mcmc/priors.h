// The prior of a chain's state.
#pragma once

#include <vector>

#include "records/options.h"
#include "records/rates.h"

namespace cladovex {

// The model rates whose priors a state holds, in the order of its free vector.
std::vector<int> RatesWithPriors(const OPTIONS& Opt);

// Gives the state priors of its own, since a hyper-prior moves their values.
void CreatPriors(const OPTIONS& Opt, RATES& Rates);

// A least-squares parameter with a uniform prior starts in its middle. The other families start at
// random or at their estimates.
void SetRatesToPriors(const OPTIONS& Opt, RATES& Rates);

// The log prior of one value, or Impossible. Except under a uniform prior it is the probability of
// an interval: the next 1 / Cats or, under a beta prior, the value's category among Cats.
double CaclPriorCost(double X, const PRIOR& Prior, int Cats);

// The log density at X of the prior confined to Domain, or Impossible. It scores the group values
// under reversible jump.
double LnPriorDensity(double X, const PRIOR& Prior, RANGE Domain);

// Sets and returns Rates.LhPrior.
double CalcPriors(const OPTIONS& Opt, RATES& Rates);

// One attempt at a start that the priors allow. The first changes only the values that they rule
// out; later ones draw everything afresh.
void SetValidStartingPriors(const OPTIONS& Opt, RATES& Rates, int Attempt);

// Moves the values of every prior that has a hyper-prior.
void MutatePriorsNormal(RATES& Rates, double Dev);

}  // namespace cladovex
