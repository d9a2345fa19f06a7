// The products of 4 x 4 transition matrices, with a row in the four lanes of one vector register.
// Every entry is summed in the order of the scalar loops, by one multiplication and one addition
// per term and never a fused one, so that each result is the same to the last bit as theirs.
#pragma once

#include <span>

#include "foundation/matrix.h"

// The steps below exist only for the processors that may have the instructions. Their callers keep
// to scalar loops elsewhere.
#if defined(__x86_64__) && defined(__GNUC__)
#define CLADOVEX_FOUR_LANES 1
#endif

namespace cladovex::fourstates {

#ifdef CLADOVEX_FOUR_LANES
inline constexpr bool Built = true;
#else
inline constexpr bool Built = false;
#endif

// Whether this processor has the vector instructions that the steps below need. They are chosen
// at run time, so that one program runs on every processor of its family.
bool HasLanes();

// C = A B, where each entry is 0 + its products in order.
void Multiply(const double* A, const double* B, double* C);

// Sum = 0 + Chance[0] Powers[0] + ... for Terms terms, where Chance[0] is First and each later
// chance is the one before times Ratio of its index.
void AddPoissonTerms(std::span<const MATRIX> Powers, const double* Ratio, int Terms, double First,
                     double* Sum);

// M = M M, that many times, where each entry starts from its first product rather than from 0.
// After each squaring, a row whose sum is further than Slack from 1 is divided by it.
void Square(double* M, int Squarings, double Slack);

// 1000 if an entry of P is negative, else the squares of the rows' distances from summing to 1,
// each row's sum and the squares added in order.
double RowError(const double* P, double Negative);

// The eigen system and the bounds of a transition matrix of four states.
struct EIGENROWS {
  const double* Vec;
  const double* InvVec;
  const double* Val;  // the eigenvalues
  double T;
  const double* InvVecRowMax;  // the largest magnitude in each row of InvVec
  double Drift;
  double MaxCancellation;
  double RowSumSlack;
};

// P = Vec diag(exp(Val T)) InvVec, when its rows sum to 1 within RowSumSlack, every entry is at
// least MaxCancellation Drift, and none is below 1 / MaxCancellation of its terms' magnitude. Then
// Error is as RowError gives it; otherwise the result is false and P is left as it was.
bool EigenRows(const EIGENROWS& In, double* P, double& Error);

}  // namespace cladovex::fourstates
