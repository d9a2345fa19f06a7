// Further steps of the discrete likelihood, and listings of its tips. Those that take the trees
// need them prepared for a discrete model.
#pragma once

#include <span>

#include "foundation/matrix.h"
#include "records/options.h"
#include "records/pruning.h"
#include "records/trees.h"

namespace cladovex {

// ln(e^A + e^B)
double AddLog(double A, double B);

// P(T), row by row: for N states with one rate, and for two states that are left at rates A and B.
void CreatFullAP(double T, double Rate, int N, std::span<double> P);
void CreatIndepPMatrix(double T, std::span<double> P, double A, double B);

// A site's transition matrices in the last evaluation of Tree, of the first gamma category if
// there are several: one per NODE::ID.
MATRICES LastPMatrices(const TREES& Trees, int Site, const TREE& Tree);

// The pruning step of an internal node in doubles, with those matrices. Partial has a row per
// NODE::ID and a column per state of the site. With Recurse the nodes below are done first.
void SumLikeMultiState(const OPTIONS& Opt, const TREES& Trees, const TREE& Tree, const NODE& Node,
                       int Site, bool Recurse, MATRIX& Partial);

// Both do nothing: the R model is pruned like any other.
inline void SumLikeRModel() {}
inline int SetRPMatrix() { return 0; }

// Lets the tip be in the states 4 to 7 exactly where it can be in the states 0 to 3.
void SetDescCVTipData(SITE& Site, const NODE& Tip);

// One line per tip, with a 1 for each state that its data allow and a 0 for the others: of the
// first four states of the first site, and of all states and sites on the first tree.
void PrintTipData(const TREES& Trees, int TreeNo);
void PrintDataDesc(const TREES& Trees);

// PrintDataDesc or PrintDataCon, as suits the model.
void PrintData(const OPTIONS& Opt, const TREES& Trees);

}  // namespace cladovex
