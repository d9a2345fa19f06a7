// The double-double pruning step with the states of a row in the lanes of one vector register.
// Only the error of a product is taken from a fused multiply-add, which gives exactly the error
// that splitting the factors gives wherever a pass keeps its precision, so every value is the same
// to the last bit as the scalar step's; everything else keeps the scalar order of operations.
#pragma once

#include "foundation/doubledouble.h"
#include "records/pruning.h"
#include "records/tree.h"

namespace cladovex {

template <class REAL>
struct SITEPASS;

// Whether this processor has the vector instructions that ChildrenInLanes needs. The kernels are
// chosen at run time, so that one program runs on every processor.
bool HasLanes();

// SITEPASS::Children for rows of 2, 4 or 8 states that are scaled, on a processor that HasLanes.
int ChildrenInLanes(const SITEPASS<DOUBLEDOUBLE>& Pass, const NODE& Node);
int ChildrenInLanes(const SITEPASS<DOUBLEDOUBLE>& Pass, const STEP& Step);

}  // namespace cladovex
