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

}  // namespace

double CaclOU(double Depth, double Alpha, double T) {
  return -std::expm1(-2 * Alpha * Depth) * std::exp(-2 * Alpha * (T - Depth)) / (2 * Alpha);
}

void CalcOU(TREE& Tree, double Alpha) {
  const double T = std::ranges::max(Tree.Tips, {}, &NODE::DistToRoot)->DistToRoot;
  for (NODE* Node : Tree.NodeList) Node->DistToRoot = CaclOU(Node->DistToRoot, Alpha, T);
}

void CalcDelta(TREE& Tree, double Delta) {
  for (NODE* Node : Tree.NodeList) Node->DistToRoot = std::pow(Node->DistToRoot, Delta);
}

void CalcLambda(TREE& Tree, double Lambda) {
  for (NODE* Node : Tree.NodeList)
    if (!Node->Tip()) Node->DistToRoot *= Lambda;
}

void CheckZeroTaxaBL(TREES& Trees) {
  const double Floor = 0.001 * GetTinyBL(Trees);
  for (TREE& Tree : Trees.Tree) {
    for (NODE* Tip : Tree.Tips) Tip->Length = std::max(Tip->Length, Floor);
    SetAsUserBranchLength(Tree);
  }
}

}  // namespace cladovex
