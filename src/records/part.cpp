/*
 * Turns a list of taxa into a sorted set and finds the smallest clade of a tree that holds it, by
 * counting members upwards from the tips.
 */
#include "records/part.h"

#include <algorithm>

namespace cladovex {

PART CreatPart(std::span<const TAXA* const> Taxa) {
  PART Part;
  for (const TAXA* Member : Taxa) Part.Taxa.push_back(Member->Index);
  std::ranges::sort(Part.Taxa);
  Part.Taxa.erase(std::unique(Part.Taxa.begin(), Part.Taxa.end()), Part.Taxa.end());
  return Part;
}

NODE* FindNode(const PART& Part, const TREE& Tree) {
  std::vector<const NODE*> Tips;
  for (const NODE* Node : Tree.Tips)
    if (std::ranges::binary_search(Part.Taxa, Node->Taxa->Index)) Tips.push_back(Node);
  // Puts tips of the same taxon side by side, so that remembering one last taxon per node is
  // enough to avoid counting it twice.
  std::ranges::sort(Tips, {}, [](const NODE* Tip) { return Tip->Taxa->Index; });

  // Each member counts once at every node above it, even when it labels several tips.
  std::vector<int> Members(Tree.NoNodes());
  std::vector<const TAXA*> LastCounted(Tree.NoNodes());
  for (const NODE* Tip : Tips)
    for (const NODE* Node = Tip; Node && LastCounted[Node->ID] != Tip->Taxa; Node = Node->Ans) {
      LastCounted[Node->ID] = Tip->Taxa;
      Members[Node->ID]++;
    }

  // The root stands when no smaller clade has every member.
  NODE* Smallest = Tree.Root;
  for (NODE* Node : Tree.Branches())
    if (Members[Node->ID] == Part.NoTaxa() && Node->NoTaxa < Smallest->NoTaxa) Smallest = Node;
  return Smallest;
}

}  // namespace cladovex
