// The trees block of a Nexus file, as it is written there.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/outfile.h"
#include "records/tree.h"

namespace cladovex {

// Every tip is linked to its taxon, but a taxon may be absent and a length may be Unset.
struct NTREE {
  std::string Name;
  TREE Tree;
};

struct NTREES {
  std::vector<std::unique_ptr<TAXA>> Taxa;  // the translate table
  std::vector<NTREE> Trees;

  int NoOfTaxa() const { return static_cast<int>(Taxa.size()); }
  int NoOfTrees() const { return static_cast<int>(Trees.size()); }
};

// Ends the run on a file that breaks the format.
NTREES LoadNTrees(const std::string& FileName);

// The subtree in Newick form, with every length that it has, its own included.
std::string PrintNTree(const TREE& Tree, const NODE& Top);

// The lines of a tree file up to the end of its translate table.
void PrintNTreeHeadder(OUTFILE& Out, std::span<const std::unique_ptr<TAXA>> Taxa);

// The number of a tree, counted from 1, with zeros in front to the width of the last tree's.
std::string FormatTreeNo(int TreeNo, int NoOfTrees);

}  // namespace cladovex
