// The rate matrices of the discrete models. Rows are the states left, columns those entered.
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

}  // namespace cladovex
