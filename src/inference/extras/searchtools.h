// Further starting points for a search, and the single transform that a search estimates.
#pragma once

#include <span>

#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

inline double MidPoint(double A, double B) { return RANGE{A, B}.Middle(); }
inline double RandPoint(RANDSTATES& RS, double A, double B) { return RandUniDouble(RS, A, B); }

// Each uniform between 0 and 1.
void SetRatesVec(std::span<double> Values, RANDSTATES& RS);

// Low times any power of ten that keeps it from Low to High.
double RandMag(double Low, double High, RANDSTATES& RS);

// Gives every rate in use the same random value, of any order of magnitude, and returns it.
double SetRandStaes(const OPTIONS& Opt, RATES& Rates);

// The single transform is the first of delta, kappa, lambda and OU that is estimated. Without one,
// these three give Unset, and the routines after them end the run.
double SetMinConP(const OPTIONS& Opt);
double SetMaxConP(const OPTIONS& Opt);
double SetAveConP(const OPTIONS& Opt);

double GetConP(const OPTIONS& Opt, const RATES& Rates);
void SetConP(const OPTIONS& Opt, RATES& Rates, double Value);

// Keeps the state's log-likelihood and its transform's value if they are the best so far.
void UpDateBestLh(const OPTIONS& Opt, const RATES& Rates, double& BestLh, double& BestValue);

// Puts the transform where a search starts, and returns the log-likelihood there.
double SetRandConRates(const OPTIONS& Opt, TREES& Trees, RATES& Rates);

}  // namespace cladovex
