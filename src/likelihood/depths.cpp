#include "likelihood/depths.h"

#include <algorithm>
#include <cmath>

#include "records/walks.h"

namespace cladovex {
namespace {

double GetTinyBL(const TREES& Trees) {
  double Shortest = 100000;
  for (const TREE& Tree : Trees.Tree)
    for (const NODE* Node : Tree.Branches())
      if (Node->Length > 0) Shortest = std::min(Shortest, Node->Length);
  return Shortest;
}

// Gives each node its new depth, and its branch a length formed from the depths of its two ends
// as they were: as a difference of the new depths, a short branch deep in the tree would keep
// little more than their rounding. Children come before their parent, whose depth they read.
template <typename DEPTH, typename LENGTH>
void ChangeDepths(TREE& Tree, DEPTH Depth, LENGTH Length) {
  for (NODE* Node : Reversed(Tree.NodeList)) {
    if (Node != Tree.Root) Node->Length = Length(*Node, Node->Ans->DistToRoot);
    Node->DistToRoot = Depth(*Node);
  }
}

}  // namespace

double CaclOU(double Depth, double Alpha, double T) {
  return -std::expm1(-2 * Alpha * Depth) * std::exp(-2 * Alpha * (T - Depth)) / (2 * Alpha);
}

void CalcOU(TREE& Tree, double Alpha) {
  const double T = std::ranges::max(Tree.Tips, {}, &NODE::DistToRoot)->DistToRoot;
  ChangeDepths(
      Tree, [&](const NODE& Node) { return CaclOU(Node.DistToRoot, Alpha, T); },
      [&](const NODE& Node, double) {
        return std::exp(-2 * Alpha * (T - Node.DistToRoot)) *
               -std::expm1(-2 * Alpha * Node.Length) / (2 * Alpha);
      });
}

void CalcDelta(TREE& Tree, double Delta) {
  ChangeDepths(
      Tree, [&](const NODE& Node) { return std::pow(Node.DistToRoot, Delta); },
      [&](const NODE& Node, double Above) {
        if (!(Above > 0 && Node.DistToRoot > 0))
          return std::pow(Node.DistToRoot, Delta) - std::pow(Above, Delta);
        return std::pow(Above, Delta) * std::expm1(Delta * std::log1p(Node.Length / Above));
      });
}

void CalcLambda(TREE& Tree, double Lambda) {
  ChangeDepths(
      Tree,
      [&](const NODE& Node) { return Node.Tip() ? Node.DistToRoot : Node.DistToRoot * Lambda; },
      [&](const NODE& Node, double Above) {
        return Node.Tip() ? Node.Length + (1 - Lambda) * Above : Node.Length * Lambda;
      });
}

void CheckZeroTaxaBL(TREES& Trees) {
  const double Floor = 0.001 * GetTinyBL(Trees);
  for (TREE& Tree : Trees.Tree) {
    for (NODE* Tip : Tree.Tips) Tip->Length = std::max(Tip->Length, Floor);
    SetAsUserBranchLength(Tree);
  }
}

}  // namespace cladovex
