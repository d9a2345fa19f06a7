#include "records/walks.h"

#include <cmath>

#include "foundation/errors.h"
#include "foundation/format.h"

namespace cladovex {

void SetTreeDistToRoot(TREE& Tree) {
  Tree.Root->DistToRoot = 0;
  for (NODE* Node : Tree.Branches()) Node->DistToRoot = Node->Ans->DistToRoot + Node->Length();
}

void SetTreesDistToRoot(TREES& Trees) {
  for (TREE& Tree : Trees.Tree) SetTreeDistToRoot(Tree);
}

void SetAsUserBranchLength(TREE& Tree) {
  for (NODE* Node : Tree.NodeList) Node->UserLength = Node->Length();
}

void ReSetBranchLength(TREE& Tree) {
  for (NODE* Node : Tree.NodeList) Node->Length() = Node->UserLength;
}

double SumNodeBL(const TREE& Tree, const NODE& Node) {
  double Sum = 0;
  for (const NODE* Below : Tree.Below(Node)) Sum += Below->Length();
  return Sum;
}

void ScaleSubTree(TREE& Tree, const NODE& Node, double Factor) {
  if (Node.Tip()) throw Fatal("Sub Tree can only scale internal nodes.\n");
  for (NODE* Below : Tree.Below(Node)) Below->Length() *= Factor;
}

void TreeBLToPower(TREE& Tree, double Power) {
  for (NODE* Node : Tree.Branches()) Node->Length() = std::pow(Node->Length(), Power);
}

std::string TreeString(const TREE& Tree, const NODE& Top, int Decimals) {
  std::string Text;
  const auto AddLength = [&](const NODE& Node) {
    if (&Node != &Top && Node.HasLength()) Text += Format(":%.*f", Decimals, Node.Length());
  };
  for (const NODE* Node : Tree.SubTree(Top)) {
    if (Node != &Top && Node != Node->Ans->NodeList.front()) Text += ',';
    if (!Node->Tip()) {
      Text += '(';
      continue;
    }
    Text += std::to_string(Node->Taxa->No);
    AddLength(*Node);
    // A tip closes every clade that it is the last tip of.
    for (; Node != &Top && Node == Node->Ans->NodeList.back(); Node = Node->Ans) {
      Text += ')';
      AddLength(*Node->Ans);
    }
  }
  return Text;
}

}  // namespace cladovex
