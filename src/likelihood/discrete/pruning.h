// The likelihood of the discrete models.
#pragma once

#include <vector>

#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

// The result does not depend on the number of threads: each value is computed by one of them, and
// the sites are added in order.
double CalcDiscreteLh(const OPTIONS& Opt, TREES& Trees, RATES& Rates);

// The nodes whose rows an evaluation keeps: number 0 is the root, and the nodes of interest follow.
// Null where the tree lacks the node.
const NODE* ReportedNode(const OPTIONS& Opt, const TREES& Trees, int TreeNo, int No);

// A reported node's conditional likelihoods in the last evaluation, scaled to sum to 1.
std::vector<double> SetQuadDoubleNodeRec(const TREES& Trees, int No, int Site);

// The weight of a state at the root.
double StateWeight(const OPTIONS& Opt, const RATES& Rates, const SITE& Site, int State);

}  // namespace cladovex
