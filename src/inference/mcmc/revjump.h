// Reversible jump (Green 1995) between models in which rates share a value or are zero. Every model
// that the moves can reach is as likely a priori, and each group's value has the jump prior, so the
// chain visits the models in proportion to their posterior probabilities. Each move sets the
// state's Hastings term, Jacobian included, or returns false and changes nothing when the grouping
// does not allow it.
#pragma once

#include "records/options.h"
#include "records/rates.h"

namespace cladovex {

bool RJSplit(const OPTIONS& Opt, RATES& Rates);    // one group into two
bool RJMerge(const OPTIONS& Opt, RATES& Rates);    // two groups into one
bool RJReduce(const OPTIONS& Opt, RATES& Rates);   // a rate of a group to zero
bool RJAugment(const OPTIONS& Opt, RATES& Rates);  // a zero rate into a group

// Tries them at random until one succeeds, as one must with two or more free rates.
void RJMove(const OPTIONS& Opt, RATES& Rates);

}  // namespace cladovex
