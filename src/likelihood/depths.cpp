#include "likelihood/depths.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "records/walks.h"

namespace cladovex {
namespace {

double GetTinyBL(const TREES& Trees) {
  double Shortest = 100000;
  for (const TREE& Tree : Trees.Tree)
    for (const NODE* Node : Tree.Branches())
      if (Node->Length() > 0) Shortest = std::min(Shortest, Node->Length());
  return Shortest;
}

// Gives each node its new depth, and its branch the difference of the new depths at its ends.
// Where that difference is a small part of the depths, a short branch deep in the tree, it would
// keep little more than their rounding: Short then forms the length from the node's depth and
// length as they were, and from the old and new depths above it. Parents come before children.
template <typename DEPTH, typename SHORT>
void ChangeDepths(TREE& Tree, DEPTH Depth, SHORT Short) {
  constexpr double ShortShare = 0.01;  // which leaves at most two digits to rounding
  std::vector<double>& Old = Tree.OldDepths;
  Old.resize(Tree.NoNodes());
  for (NODE* Node : Tree.NodeList) {
    const double New = Depth(*Node);
    if (Node != Tree.Root) {
      const double Above = Old[Node->Ans->ID], NewAbove = Node->Ans->DistToRoot;
      const double Difference = New - NewAbove;
      const bool IsShort =
          std::abs(Difference) < ShortShare * std::max(std::abs(New), std::abs(NewAbove));
      Node->Length() = IsShort ? Short(*Node, Above, NewAbove) : Difference;
    }
    Old[Node->ID] = Node->DistToRoot;
    Node->DistToRoot = New;
  }
}

double DeepestTip(const TREE& Tree) {
  return std::ranges::max(Tree.Tips, {}, &NODE::DistToRoot)->DistToRoot;
}

// ln (e^X - 1), for X above 0, without overflow.
double LogExpm1(double X) { return X + std::log(-std::expm1(-X)); }

// ln (1 + e^X), without overflow.
double Log1pExp(double X) { return X > 0 ? X + std::log1p(std::exp(-X)) : std::log1p(std::exp(X)); }

// ln CaclOU.
double LogOU(double Depth, double Alpha, double T) {
  return std::log(-std::expm1(-2 * Alpha * Depth)) - 2 * Alpha * (T - Depth) - std::log(2 * Alpha);
}

void CalcOU(TREE& Tree, double Alpha) {
  const double T = DeepestTip(Tree);
  ChangeDepths(
      Tree, [&](const NODE& Node) { return CaclOU(Node.DistToRoot, Alpha, T); },
      [&](const NODE& Node, double, double) {
        return std::exp(-2 * Alpha * (T - Node.DistToRoot)) *
               -std::expm1(-2 * Alpha * Node.Length()) / (2 * Alpha);
      });
}

void CalcDelta(TREE& Tree, double Delta) {
  ChangeDepths(
      Tree, [&](const NODE& Node) { return std::pow(Node.DistToRoot, Delta); },
      [&](const NODE& Node, double Above, double NewAbove) {
        if (!(Above > 0 && Node.DistToRoot > 0)) return std::pow(Node.DistToRoot, Delta) - NewAbove;
        return NewAbove * std::expm1(Delta * std::log1p(Node.Length() / Above));
      });
}

void CalcOUDelta(TREE& Tree, double Alpha, double Delta) {
  const double T = DeepestTip(Tree);
  const auto Depth = [&](const NODE& Node) {
    return std::exp(Delta * LogOU(Node.DistToRoot, Alpha, T));
  };
  ChangeDepths(Tree, Depth, [&](const NODE& Node, double Above, double NewAbove) {
    if (!(Above > 0)) return Depth(Node) - NewAbove;
    // The branch's share of the depth above it under OU, which is below 0 for a negative length,
    // and past the range of a double is taken from its logarithm.
    const double Grows = 2 * Alpha * Node.Length(), Fills = -std::expm1(-2 * Alpha * Above);
    const double Share = std::expm1(Grows) / Fills;
    const double LogGrowth =
        std::isfinite(Share) ? std::log1p(Share) : Log1pExp(LogExpm1(Grows) - std::log(Fills));
    return NewAbove * std::expm1(Delta * LogGrowth);
  });
}

}  // namespace

double CaclOU(double Depth, double Alpha, double T) {
  return -std::expm1(-2 * Alpha * Depth) * std::exp(-2 * Alpha * (T - Depth)) / (2 * Alpha);
}

void CalcOUThenDelta(TREE& Tree, double Alpha, double Delta) {
  if (Alpha != Unset && Delta != Unset)
    CalcOUDelta(Tree, Alpha, Delta);
  else if (Alpha != Unset)
    CalcOU(Tree, Alpha);
  else if (Delta != Unset)
    CalcDelta(Tree, Delta);
}

void CalcLambda(TREE& Tree, double Lambda) {
  ChangeDepths(
      Tree,
      [&](const NODE& Node) { return Node.Tip() ? Node.DistToRoot : Node.DistToRoot * Lambda; },
      [&](const NODE& Node, double Above, double) {
        return Node.Tip() ? Node.Length() + (1 - Lambda) * Above : Node.Length() * Lambda;
      });
}

void CheckZeroTaxaBL(TREES& Trees) {
  const double Floor = 0.001 * GetTinyBL(Trees);
  for (TREE& Tree : Trees.Tree) {
    for (NODE* Tip : Tree.Tips) Tip->Length() = std::max(Tip->Length(), Floor);
    SetAsUserBranchLength(Tree);
  }
}

}  // namespace cladovex
