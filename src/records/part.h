// Sets of taxa. Nodes do not store theirs, which would take memory quadratic in a tree's depth.
#pragma once

#include <span>
#include <vector>

#include "records/tree.h"

namespace cladovex {

struct PART {
  std::vector<int> Taxa;  // TAXA::Index, ascending, each once

  int NoTaxa() const { return static_cast<int>(Taxa.size()); }
};

PART CreatPart(std::span<const TAXA* const> Taxa);

// The smallest clade that holds all of Part; of equal ones, the first in pre-order.
NODE* FindNode(const PART& Part, const TREE& Tree);

}  // namespace cladovex
