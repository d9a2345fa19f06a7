// Making the parameter state of a search or a chain.
#pragma once

#include <span>

#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

// A state on the first tree, laid out for Analysis, with a stream of its own from the run's seed.
RATES CreatRates(const OPTIONS& Opt, TREES& Trees, ANALYSIS Analysis);

// Gives a chain's state the parameters and transforms of a continuous or contrast model's fit.
void AdoptFit(RATES& Rates, const RATES& Fit);

// The free vector, of which reversible jump uses only as many entries as it has groups.
std::span<double> RatesInUse(const OPTIONS& Opt, RATES& Rates);

// How many of the free vector's first entries are root values that `alphazero` holds at 0.
int NoOfZeroAlphas(const OPTIONS& Opt, const RATES& Rates);

// Any state that a discrete estimated value can take, each as likely.
int RandEstState(const OPTIONS& Opt, const TREES& Trees, const ESTVALUE& Value, RANDSTATES& RS);

}  // namespace cladovex
