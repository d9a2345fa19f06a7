// The taxa of a node as a set, and comparisons of sets.
#pragma once

#include "foundation/outfile.h"
#include "records/part.h"
#include "records/trees.h"

namespace cladovex {

PART GetNodePart(const TREE& Tree, const NODE& Node);

bool TaxaInPart(int Index, const PART& Part);
bool PartEqual(const PART& A, const PART& B);
bool PartSubSet(const PART& Whole, const PART& Subset);

// The members of A that are not in B.
PART GetPartDiff(const PART& A, const PART& B);

// The size and the names, without a line break.
void PrintPart(OUTFILE& Out, const TREES& Trees, const PART& Part);

}  // namespace cladovex
