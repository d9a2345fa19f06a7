#include "records/walks.h"

#include <cmath>
#include <span>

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

namespace {

// The nodes below one are a stretch of the list, and their lengths one of TREE::Lengths, which is
// read in place of each node's own: at 10,000 taxa, where the nodes outgrow the caches, a chain
// under variable rates took a quarter longer through the nodes.
template <class T>
std::span<T> LengthsBelow(std::span<T> Lengths, const NODE& Node) {
  return Lengths.subspan(Node.ID + 1, Node.NoBelow);
}

}  // namespace

double SumNodeBL(const TREE& Tree, const NODE& Node) {
  double Sum = 0;
  for (const double Length : LengthsBelow(std::span(Tree.Lengths), Node)) Sum += Length;
  return Sum;
}

void ScaleSubTree(TREE& Tree, const NODE& Node, double Factor) {
  if (Node.Tip()) throw Fatal("Sub Tree can only scale internal nodes.\n");
  for (double& Length : LengthsBelow(std::span(Tree.Lengths), Node)) Length *= Factor;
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
