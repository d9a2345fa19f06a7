/*
 * Treats groups of taxa as sorted lists of positions, so that membership, inclusion and difference
 * each take a single search or merge. Parts must be in ascending order.
 */
#include "records/extras/taxasets.h"

#include <algorithm>
#include <iterator>

namespace cladovex {

PART GetNodePart(const TREE& Tree, const NODE& Node) {
  std::vector<const TAXA*> Taxa;
  for (const NODE* Tip : Tree.TipsBelow(Node)) Taxa.push_back(Tip->Taxa);
  return CreatPart(Taxa);
}

bool TaxaInPart(int Index, const PART& Part) {
  return std::ranges::binary_search(Part.Taxa, Index);
}

bool PartEqual(const PART& A, const PART& B) { return A.Taxa == B.Taxa; }

bool PartSubSet(const PART& Whole, const PART& Subset) {
  // An empty Subset is contained in every part, and equal parts contain each other.
  return std::ranges::includes(Whole.Taxa, Subset.Taxa);
}

PART GetPartDiff(const PART& A, const PART& B) {
  PART Diff;
  // Taking {3, 4} from {1, 3, 5} leaves {1, 5}, still in order.
  std::ranges::set_difference(A.Taxa, B.Taxa, std::back_inserter(Diff.Taxa));
  return Diff;
}

void PrintPart(OUTFILE& Out, const TREES& Trees, const PART& Part) {
  Out.Print("Part:\t%d\t", Part.NoTaxa());
  for (const int Index : Part.Taxa) Out.Print("%s\t", Trees.Taxa[Index]->Name.c_str());
}

}  // namespace cladovex
