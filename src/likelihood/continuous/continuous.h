// The set-up of the least-squares models, and the data that a state puts into them.
#pragma once

#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

// Prepares the trees and data. A chain moves between the trees, and so gets all of them ready;
// maximum likelihood calls InitContinusTree for one at a time.
void InitContinus(const OPTIONS& Opt, TREES& Trees);
void InitContinusTree(const OPTIONS& Opt, TREES& Trees, int TreeNo);

// The traits that have a rate: every site, or a regression's dependent value alone.
int NoOfModelledTraits(const OPTIONS& Opt, const TREES& Trees);

// Writes into the taxa whatever data depend on the state: the facts of its tree, its estimates of
// missing values, and its alternative data set.
void SetStateData(const OPTIONS& Opt, TREES& Trees, const RATES& Rates);

}  // namespace cladovex
