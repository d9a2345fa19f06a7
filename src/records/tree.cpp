#include "records/tree.h"

namespace cladovex {

NODE& AddNode(TREE& Tree, NODE* Ans) {
  NODE& Node = Tree.Nodes.emplace_back();
  Node.Ans = Ans;
  if (Ans == nullptr)
    Tree.Root = &Node;
  else
    Ans->NodeList.push_back(&Node);
  return Node;
}

void SetNodeList(TREE& Tree) {
  // Every node keeps its own length while the list is made anew, so that one left out keeps it.
  for (NODE& Node : Tree.Nodes) {
    Node.OwnLength = Node.Length();
    Node.LengthAt = &Node.OwnLength;
  }
  Tree.NodeList.clear();
  Tree.Tips.clear();
  std::vector<NODE*> Waiting = {Tree.Root};
  while (!Waiting.empty()) {
    NODE* Node = Waiting.back();
    Waiting.pop_back();
    Node->ID = Tree.NoNodes();
    Node->NoBelow = 0;
    Node->NoTaxa = Node->Tip() ? 1 : 0;
    Node->FirstTip = static_cast<int>(Tree.Tips.size());
    Tree.NodeList.push_back(Node);
    if (Node->Tip()) Tree.Tips.push_back(Node);
    Waiting.insert(Waiting.end(), Node->NodeList.rbegin(), Node->NodeList.rend());
  }

  Tree.Lengths.resize(Tree.NodeList.size());
  for (NODE* Node : Tree.NodeList) {
    Tree.Lengths[Node->ID] = Node->OwnLength;
    Node->LengthAt = &Tree.Lengths[Node->ID];
  }

  for (const NODE* Node : Reversed(NODESPAN(Tree.NodeList).subspan(1))) {
    Node->Ans->NoBelow += Node->NoBelow + 1;
    Node->Ans->NoTaxa += Node->NoTaxa;
  }
}

}  // namespace cladovex
