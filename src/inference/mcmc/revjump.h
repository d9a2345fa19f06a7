// Reversible jump (Green 1995) between models in which rates share a value or
// are zero. Each move sets the state's Hastings term, or returns false and changes nothing when the
// grouping does not allow it.
#pragma once

#include "records/options.h"
#include "records/rates.h"

namespace cladovex {

bool RJSplit(const OPTIONS& Opt, RATES& Rates);  // one group into two
bool RJMerge(const OPTIONS& Opt, RATES& Rates);  // two groups into one
bool RJReduce(RATES& Rates);                     // a rate of a group to zero
bool RJAugment(RATES& Rates);                    // a zero rate into a group

// Tries them at random until one succeeds, as one must with two or more free rates.
void RJMove(const OPTIONS& Opt, RATES& Rates);

}  // namespace cladovex
