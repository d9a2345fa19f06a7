// The likelihood along a grid of values of one parameter.
#pragma once

#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

// Tries the first free value at the start of each of the Steps that divide Range. Leaves in Rates
// the one with the greatest log-likelihood below 0 or, if there is none, the range's upper end.
void Min1D(const OPTIONS& Opt, TREES& Trees, RATES& Rates, RANGE Range, int Steps);

// Tabulates the first free value up to 20, and ends the process.
[[noreturn]] void Test(const OPTIONS& Opt, TREES& Trees, RATES& Rates);

// Tabulates a continuous or contrast model's delta up to 12, well beyond what an analysis allows.
void TestCL(const OPTIONS& Opt, TREES& Trees, RATES& Rates);

}  // namespace cladovex
