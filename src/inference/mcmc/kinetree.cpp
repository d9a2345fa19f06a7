#include "inference/mcmc/kinetree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "foundation/mathlib.h"
#include "foundation/randdists.h"
#include "inference/mcmc/moves.h"

namespace cladovex {
namespace {

RANGE Above(double Bound) {
  constexpr double Infinity = std::numeric_limits<double>::infinity();
  return {std::nextafter(Bound, Infinity), Infinity};
}

KINETREENODE& PickScaling(RATES& Rates) {
  return Rates.Kinetree.NodeList[RandIntRange(Rates.RS, Rates.Kinetree.NodeList.size())];
}

void SawpNodeType(KINETREENODE& Scaling) {
  Scaling.Type = Scaling.Type == SCALING::Node ? SCALING::Branch : SCALING::Node;
}

// ln of the gamma density of shape Alpha and mode 1.
double LnScaleDensity(double Alpha, double Scale) {
  const double Rate = Alpha - 1;
  return Alpha * std::log(Rate) - lgam(Alpha) + Rate * (std::log(Scale) - Scale);
}

// The prior odds that a node carries a scaling, of either type alike: about 0.044 to 1, the mean of
// the first shape's density under its own draws. CalcKTPriors holds only the scales' part of the
// prior, so the odds enter the accept ratio where a scaling comes or goes.
double LnScalingOdds() {
  constexpr double Shape = KINETREE::StartAlpha, Width = 1 / (Shape - 1);
  return lgam(2 * Shape - 1) - 2 * lgam(Shape) - (2 * Shape - 1) * std::numbers::ln2 -
         std::log(Width);
}

// Where a scaling can move from Node, into Candidates.
void MakeTNodeList(const TREE& Tree, const KINETREE& Kinetree, const NODE& Node,
                   std::vector<bool>& Barred, std::vector<NODE*>& Candidates) {
  Barred.assign(Tree.NoNodes(), false);
  Barred[Tree.Root->ID] = true;
  for (const KINETREENODE& Scaling : Kinetree.NodeList) Barred[Scaling.Node->ID] = true;

  Candidates.assign(1, Node.Ans);
  const NODESPAN Below = Tree.Below(Node);
  Candidates.insert(Candidates.end(), Below.begin(), Below.end());
  std::erase_if(Candidates,
                [&](const NODE* Other) { return Barred[Other->ID] || !IsValidKTNode(Other); });
}

}  // namespace

void KTAddRemove(const TREES& Trees, RATES& Rates, ITERATION It) {
  NODE* Node = nullptr;
  while (Node == nullptr || Node->Ans == nullptr)
    Node = Trees.ValidNodes[RandIntRange(Rates.RS, Trees.ValidNodes.size())];

  // Both ways draw the node alike, and a new type has the even chances of the prior; what remains
  // is the density of the new scale's draw.
  std::vector<KINETREENODE>& Scalings = Rates.Kinetree.NodeList;
  if (const auto Old = std::ranges::find(Scalings, Node, &KINETREENODE::Node);
      Old != Scalings.end()) {
    Rates.LnHastings = LnScaleDensity(KINETREE::StartAlpha, Old->Scale) - LnScalingOdds();
    Scalings.erase(Old);
    return;
  }
  const SCALING Type = RandDouble(Rates.RS) < 0.5 ? SCALING::Branch : SCALING::Node;
  const double Scale = sgamma(KINETREE::StartAlpha) / (KINETREE::StartAlpha - 1);
  Rates.LnHastings = LnScalingOdds() - LnScaleDensity(KINETREE::StartAlpha, Scale);
  Scalings.push_back({.Node = Node, .Scale = Scale, .Type = Type, .CreatIt = It});
}

// A scaling moves up one branch but down any number, so only a move to the parent or to a child can
// be undone. The others are never taken, and the rest are weighed by the chances of the two ways.
void KTMoveNode(const TREES& Trees, RATES& Rates) {
  constexpr double FlipChance = 0.05;
  KINETREENODE& Scaling = PickScaling(Rates);
  if (RandDouble(Rates.RS) < FlipChance && !Scaling.Node->Tip()) return SawpNodeType(Scaling);

  const TREE& Tree = Trees.Tree[Rates.TreeNo];
  std::vector<NODE*>&There = Rates.Work.There, &Back = Rates.Work.Back;
  std::vector<bool>& Barred = Rates.Work.Barred;
  MakeTNodeList(Tree, Rates.Kinetree, *Scaling.Node, Barred, There);
  if (There.empty()) return SawpNodeType(Scaling);
  const NODE* const From = Scaling.Node;
  Scaling.Node = There[RandIntRange(Rates.RS, There.size())];

  MakeTNodeList(Tree, Rates.Kinetree, *Scaling.Node, Barred, Back);
  if (std::ranges::find(Back, From) == Back.end()) {
    Rates.LnHastings = -std::numeric_limits<double>::infinity();
    return;
  }
  const auto LnChance = [](const NODE* Node, std::size_t Choices) {
    return std::log((Node->Tip() ? 1 : 1 - FlipChance) / static_cast<double>(Choices));
  };
  Rates.LnHastings = LnChance(Scaling.Node, Back.size()) - LnChance(From, There.size());
}

void KTChangeScale(const OPTIONS& Opt, RATES& Rates) {
  KINETREENODE& Scaling = PickScaling(Rates);
  Scaling.Scale = MultePram(Rates, Scaling.Scale, Opt.VarRatesDev, Above(0));
}

void ChangeKTHyperPrior(RATES& Rates) {
  constexpr double Dev = 0.1;
  Rates.Kinetree.Alpha = ChangeRate(Rates, Rates.Kinetree.Alpha, Dev, Above(1));
}

double CalcKTPriors(const KINETREE& Kinetree) {
  double Sum = 0;
  for (const KINETREENODE& Scaling : Kinetree.NodeList)
    Sum += LnScaleDensity(Kinetree.Alpha, Scaling.Scale);
  return Sum;
}

}  // namespace cladovex
