// The transforms that are functions of a node's depth (Pagel 1999; Hansen 1997). They change
// NODE::DistToRoot, from which least squares reads V's diagonal, and NODE::Length to match.
#pragma once

#include "records/trees.h"

namespace cladovex {

// The covariance under an Ornstein-Uhlenbeck process of two tips at depth T whose paths part at
// Depth.
double CaclOU(double Depth, double Alpha, double T);

// OU, which takes every tip to be as deep as the deepest, and then delta, each only where it is
// set. With both, each power is taken of the logarithm of OU's depth: those depths pass below the
// smallest double where 2 Alpha (T - depth) passes about 745, as on trees in millions of years,
// while a small Delta takes them near 1.
void CalcOUThenDelta(TREE& Tree, double Alpha, double Delta);

void CalcLambda(TREE& Tree, double Lambda);

// A tip of length 0 would make V singular, so every tip gets at least a thousandth of the shortest
// branch there is. The lengths are then kept as those that transforms start from.
void CheckZeroTaxaBL(TREES& Trees);

}  // namespace cladovex
