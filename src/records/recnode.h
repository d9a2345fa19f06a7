// Nodes of interest: named nodes, given by their taxa, whose states are reconstructed or fixed.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "records/trees.h"

namespace cladovex {

enum class RECNODE_TYPE {
  RECNODE_NODE,    // the clade of exactly these taxa, which a tree may lack
  RECNODE_MRCA,    // the smallest clade that holds them all
  RECNODE_FOSSIL,  // that clade, fixed to a state
};
using enum RECNODE_TYPE;

struct RECNODE {
  RECNODE_TYPE NodeType = RECNODE_NODE;
  std::string Name;

  // Fossils: a position in TREES::SymbolList or, for a pair of binary traits, one of FOSSILCODES.
  int FossilState = Unset;

  std::vector<const TAXA*> Taxa;  // as listed by the user

  // Set by SetRecNodes.
  std::vector<NODE*> TreeNode;  // per tree; null where the tree lacks the node
  long long Hits = 0;  // RECNODE_NODE: the trees that have it; otherwise their nodes' taxa in sum
};

struct FOSSILCODE {
  int Code;
  std::string_view States;  // the joint states that it allows
};

inline constexpr auto FOSSILCODES = std::to_array<FOSSILCODE>({
    {0, "0"},
    {1, "1"},
    {2, "2"},
    {3, "3"},
    {10, "01"},
    {11, "02"},
    {12, "03"},
    {13, "12"},
    {14, "13"},
    {15, "23"},
    {20, "012"},
    {21, "013"},
    {22, "023"},
    {23, "123"},
});

// Null for a number that is no code.
const FOSSILCODE* FindFossilCode(int Code);

// Looks the node up in every tree.
void SetRecNodes(RECNODE& RecNode, const TREES& Trees);

}  // namespace cladovex
