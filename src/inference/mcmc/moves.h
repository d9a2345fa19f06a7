// The steps that proposals take. A bounded step draws again until it lands in its range, so it is
// not symmetric near the bounds, and adds its Hastings term to the state.
#pragma once

#include "records/model.h"
#include "records/rates.h"

namespace cladovex {

// Uniform within Width / 2 of X, without bounds.
double WindowStep(RANDSTATES& RS, double X, double Width);

// The same within Range.
double MultePram(RATES& Rates, double X, double Width, RANGE Range);

// Normal around X, within Range, with SD at most the range's width.
double ChangeRate(RATES& Rates, double X, double SD, RANGE Range);

// The same with SD as it is.
double NormalInRange(RATES& Rates, double X, double SD, RANGE Range);

}  // namespace cladovex
