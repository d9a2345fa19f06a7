// Further statistics and listings of results and of stored models.
#pragma once

#include <span>

#include "foundation/outfile.h"
#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

double FindMean(std::span<const double> Values);

// Pearson's coefficient.
double FindCorrelation(std::span<const double> X, std::span<const double> Y);

// A node's values for the four joint states of a pair of traits, each divided by Total. Under the
// covarion switch, the two halves of Partial are summed.
void PrintNodeRecDep(OUTFILE& Out, const OPTIONS& Opt, std::span<const double> Partial,
                     double Total);

// Does nothing.
inline void PrintPMatrix() {}

void PrintModelFile(const MODELFILE& ModelFile);

// Prints the log-likelihood of each of the state's stored models, and ends the process.
[[noreturn]] void TestModelFile(const OPTIONS& Opt, TREES& Trees, RATES& Rates);

}  // namespace cladovex
