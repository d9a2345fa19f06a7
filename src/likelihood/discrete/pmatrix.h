// Rate matrices, and the transition probabilities that they give along a branch.
#pragma once

#include <span>

#include "foundation/matrix.h"
#include "records/options.h"
#include "records/pruning.h"
#include "records/rates.h"

namespace cladovex {

// Builds the model's rate matrices into InvInfo and decomposes them. False when one has no real
// eigen system.
bool SetUpAMatrix(const OPTIONS& Opt, const RATES& Rates, std::span<INVINFO> InvInfo);

// The eight rates of two dependent traits, into the four states from First on.
void CreateDEPAMatrix(MATRIX& Q, std::span<const double> Rates, int First = 0);

// Makes every row sum to 0.
void SetADiag(MATRIX& Q);

// Decomposes InvInfo.A. False when it has no real eigen system.
bool PreCalc(INVINFO& InvInfo);

// P = exp(Q T), row by row. Returns how far the rows are from summing to 1, in squares, or a large
// value as soon as an entry is negative.
double CreatFullPMatrix(const INVINFO& InvInfo, double T, std::span<double> P);

// As CreatFullPMatrix; false when rounding has spoilt the result.
bool SetStdPMatrix(const INVINFO& InvInfo, double T, std::span<double> P);

// The closed form for N states and one rate for every transition (Jukes and Cantor 1969).
void SetAnalyticalPMatrix(int N, double Rate, double T, std::span<double> P);

}  // namespace cladovex
