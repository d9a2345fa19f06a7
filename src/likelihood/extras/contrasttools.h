// Single steps and listings of the contrasts. With a CONTRAST, the tree must be the one last
// evaluated.
#pragma once

#include "input/extras/ptreeinfo.h"
#include "records/options.h"
#include "records/trees.h"

namespace cladovex {

inline int GetTotalContrasts(const TREE& Tree) { return Tree.NoContrast(); }

// The contrast that gives an internal node its value: that of its last child with all the others.
inline int LastContrast(const NODE& Node) { return Node.NodeList.back()->FirstTip - 1; }

// Joins Child to its parent's entries, which hold the merger of the children before it.
void AddPolyContrast(NODE& Child, CONTRAST& Contrast);

// The mean product of two sites' standardised contrasts.
double CalcContrastCoVar(const CONTRAST& Contrast, const TREE& Tree, int Site, int Other);

// Another name for it.
inline constexpr auto& RecPrintNode = RecPrintNodeBelow;

// One line with, per site, the node's value, its last contrast and that contrast's variance, its
// extra length, and its length with that added.
void PrintContrast(const CONTRAST& Contrast, const NODE& Node);

// A line per tip and per contrast with, per site, the contrast, the merged value, its extra length,
// and the contrast's variance. A polytomy's first and last lines change places, so that every node
// begins with its own value.
void PrintContrasts(CONTRAST Contrast, const TREE& Tree);

// Applies the fixed transforms to every tree for good, without keeping its total length.
void TransformContrastTreeFixed(const OPTIONS& Opt, TREES& Trees);

// Does nothing.
inline void SetContTrans() {}

}  // namespace cladovex
