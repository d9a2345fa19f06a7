// The variable-rates model: parts of the tree evolve faster or slower.
#pragma once

#include <vector>

#include "records/stones.h"
#include "records/tree.h"

namespace cladovex {

enum class SCALING {
  Node,    // the node's branch and every branch below it
  Branch,  // its own branch only
};

struct KINETREENODE {
  NODE* Node = nullptr;
  double Scale = 1;
  SCALING Type = SCALING::Node;
  ITERATION CreatIt = 0;
};

// Scaling a branch of length 0 would change nothing.
inline bool IsValidKTNode(const NODE* Node) { return Node->UserLength != 0; }

struct KINETREE {
  static constexpr double StartAlpha = 1.1;

  std::vector<KINETREENODE> NodeList;  // oldest first; at most one for a node, none for the root
  double Alpha = StartAlpha;           // the shape of the scales' prior; above 1

  int NoNodes() const { return static_cast<int>(NodeList.size()); }
};

}  // namespace cladovex
