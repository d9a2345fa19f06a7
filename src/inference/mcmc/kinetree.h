// The moves and the prior of the variable-rates model.
#pragma once

#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

// Picks a node, and removes its scaling or gives it one.
void KTAddRemove(const TREES& Trees, RATES& Rates, ITERATION It);

// These two need a scaling to act on. The first moves it to its parent or to a node below, or flips
// its type.
void KTMoveNode(const TREES& Trees, RATES& Rates);
void KTChangeScale(const OPTIONS& Opt, RATES& Rates);

void ChangeKTHyperPrior(RATES& Rates);

// The scales are gamma distributed with shape Alpha and mode 1.
double CalcKTPriors(const KINETREE& Kinetree);

}  // namespace cladovex
