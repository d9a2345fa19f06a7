// The transition probabilities that a rate matrix gives along a branch.
#pragma once

#include <bit>
#include <cstdint>
#include <span>

#include "foundation/hashindex.h"
#include "records/pruning.h"
#include "records/tree.h"

namespace cladovex {

// Prepares the exponentials of InvInfo.A. False when a rate is negative or not finite.
bool PreCalc(INVINFO& InvInfo);

// The part of PreCalc that needs no eigen system.
void SetEventPowers(INVINFO& InvInfo);

// P = exp(Q T), row by row. Returns how far the rows are from summing to 1, in squares, or a large
// value when an entry is negative.
double CreatFullPMatrix(INVINFO& InvInfo, double T, std::span<double> P);

// As CreatFullPMatrix, to the last bit, in scalar loops alone.
double CreatFullPMatrixInScalars(INVINFO& InvInfo, double T, std::span<double> P);

// As CreatFullPMatrix; false for a negative length, or when the result is no transition matrix.
bool SetStdPMatrix(INVINFO& InvInfo, double T, std::span<double> P);

// Points every branch of the tree at the first one of the same length in TREE::SameLengthAs,
// unless it has been matched and no evaluation since found a length moved. FirstOfLength is the
// table that finds them, kept for the next match so that it allocates nothing anew.
void MatchEqualLengths(TREE& Tree, HASHINDEX& FirstOfLength);

// A length as MatchEqualLengths compares it: as bits, so that -0 is not taken for 0, and a missing
// length only for itself.
inline std::uint64_t LengthBits(double Length) { return std::bit_cast<std::uint64_t>(Length); }

// The closed form for N states and one rate for every transition (Jukes and Cantor 1969). False
// when a negative rate or length gives negative entries.
bool SetAnalyticalPMatrix(int N, double Rate, double T, std::span<double> P);

}  // namespace cladovex
