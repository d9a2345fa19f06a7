#include "records/tree.h"

namespace cladovex {

NODE& AddNode(TREE& Tree, NODE* Ans) {
  NODE& Node = Tree.Nodes.emplace_back(Tree.Lengths.Add(Unset));
  Node.Ans = Ans;
  if (Ans == nullptr)
    Tree.Root = &Node;
  else
    Ans->NodeList.push_back(&Node);
  return Node;
}

void SetNodeList(TREE& Tree) {
  Tree.NodeList.clear();
  Tree.Tips.clear();
  Tree.LengthOf.clear();
  std::vector<NODE*> Waiting = {Tree.Root};
  while (!Waiting.empty()) {
    NODE* Node = Waiting.back();
    Waiting.pop_back();
    Node->ID = Tree.NoNodes();
    Node->NoBelow = 0;
    Node->NoTaxa = Node->Tip() ? 1 : 0;
    Node->FirstTip = static_cast<int>(Tree.Tips.size());
    Tree.NodeList.push_back(Node);
    Tree.LengthOf.push_back(&Node->Length);
    if (Node->Tip()) Tree.Tips.push_back(Node);
    Waiting.insert(Waiting.end(), Node->NodeList.rbegin(), Node->NodeList.rend());
  }

  for (const NODE* Node : Reversed(NODESPAN(Tree.NodeList).subspan(1))) {
    Node->Ans->NoBelow += Node->NoBelow + 1;
    Node->Ans->NoTaxa += Node->NoTaxa;
  }
}

}  // namespace cladovex
