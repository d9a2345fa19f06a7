// The sites and tips of the discrete models, and the storage that the pruning works in.
#pragma once

#include <string_view>

#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

// Prepares the trees and data for a discrete model. A fixed kappa is applied to the branch lengths
// here, once, and then switched off.
void InitDiscrete(OPTIONS& Opt, TREES& Trees);

// Gives the tips the state's estimates of their missing values.
void SetDiscEstData(const OPTIONS& Opt, TREES& Trees, const RATES& Rates);

// The symbols that an estimated value can take.
std::string_view EstSymbols(const OPTIONS& Opt, const TREES& Trees, const ESTVALUE& Value);

// The symbols that a fossil allows.
std::string_view FossilSymbols(const OPTIONS& Opt, const TREES& Trees, int FossilState);

}  // namespace cladovex
