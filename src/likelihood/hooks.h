// Places where a likelihood in arbitrary precision, or the simulation of data, would join a run of
// a discrete model. The program has neither, so all three do nothing.
#pragma once

#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

inline void InitTreeBigLh(const OPTIONS& /*Opt*/, TREES& /*Trees*/) {}
inline void FreeTreeBigLh(const OPTIONS& /*Opt*/, TREES& /*Trees*/) {}
inline void SimData(const OPTIONS& /*Opt*/, const TREES& /*Trees*/, RATES& /*Rates*/) {}

}  // namespace cladovex
