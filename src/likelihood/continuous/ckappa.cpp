#include "likelihood/continuous/ckappa.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/between.h"
#include "likelihood/depths.h"
#include "records/transforms.h"
#include "records/walks.h"

namespace cladovex {
namespace {

// The contrasts of a tree diagonalise its V: joining two values whose variances are T and U gives
// a contrast of variance T + U, and a joint value of variance T U / (T + U), to which the node's
// own branch adds. |V| is the product of the contrasts' variances and of the root's, and V is a
// covariance matrix exactly when all of them are above 0, which negative lengths, or a lambda
// above 1, can prevent.
void PlanPass(const TREE& Tree, TREEV& V) {
  std::vector<double>& Var = V.Values;
  V.Joins.clear();
  V.Tips.clear();
  V.LogDet = 0;
  V.Singular = true;
  for (const NODE* Node : Reversed(Tree.NodeList)) {
    const double Branch = Node == Tree.Root ? Node->DistToRoot : Node->Length();
    if (Node->Tip()) {
      V.Tips.emplace_back(Node->ID, Node->Taxa->Index);
      V.Diagonal[Node->Taxa->Index] = Node->DistToRoot;
      Var[Node->ID] = Branch;
      continue;
    }
    double T = 0;
    for (const NODE* Child : Node->NodeList) {
      const double U = Var[Child->ID];
      if (Child == Node->NodeList.front()) {
        V.Joins.push_back({.Into = Node->ID, .From = Child->ID, .First = true});
        T = U;
        continue;
      }
      const double Sum = T + U;
      if (!(Sum > 0)) return;
      V.Joins.push_back({.Into = Node->ID,
                         .From = Child->ID,
                         .Weight = T / Sum,
                         .Rest = U / Sum,
                         .Scale = 1 / std::sqrt(Sum)});
      V.LogDet += std::log(Sum);
      T *= U / Sum;
    }
    Var[Node->ID] = T + Branch;
  }
  const double RootVar = Var[Tree.Root->ID];
  if (!(RootVar > 0)) return;
  V.Root = Tree.Root->ID;
  V.RootScale = 1 / std::sqrt(RootVar);
  V.LogDet += std::log(RootVar);
  V.Singular = false;
}

}  // namespace

bool EstTreeTransform(const OPTIONS& Opt) {
  return std::ranges::any_of(TRANSFORMS, [&](const TRANSFORM& Each) { return Opt.*Each.Est; });
}

void SetKappaDepths(TREE& Tree, double Kappa) {
  ReSetBranchLength(Tree);
  if (Kappa != Unset) TreeBLToPower(Tree, Kappa);
  SetTreeDistToRoot(Tree);
}

void SetStateDepths(TREE& Tree, const RATES& Rates) {
  SetKappaDepths(Tree, Rates.Kappa);
  CalcOUThenDelta(Tree, Rates.OU == Unset ? Unset : std::max(Rates.OU, OURange.Min), Rates.Delta);
  if (Rates.Lambda != Unset) CalcLambda(Tree, Rates.Lambda);
}

void CalcPVarCoVar(const TREE& Tree, MATRIX& V) {
  for (const NODE* Node : Tree.Branches()) {
    // The node's tips part from those of its earlier siblings at their parent.
    const NODE& Parent = *Node->Ans;
    const NODESPAN Earlier = Tree.TipsBelow(Parent).first(Node->FirstTip - Parent.FirstTip);
    for (const NODE* Other : Earlier)
      for (const NODE* Tip : Tree.TipsBelow(*Node)) {
        const int I = Tip->Taxa->Index, J = Other->Taxa->Index;
        V[I][J] = V[J][I] = Parent.DistToRoot;
      }
    if (Node->Tip()) V[Node->Taxa->Index][Node->Taxa->Index] = Node->DistToRoot;
  }
}

TREEV& FindTreeV(TREES& Trees, const RATES& Rates) {
  TREE& Tree = Trees.Tree[Rates.TreeNo];
  SetStateDepths(Tree, Rates);
  TREEV& V = Trees.TempConVars.V;
  PlanPass(Tree, V);
  return V;
}

double TreePass(TREEV& V, std::span<const double> Y, std::span<double> Out) {
  std::vector<double>& Value = V.Values;
  for (const auto& [ID, Taxon] : V.Tips) Value[ID] = Y[Taxon];
  auto Contrast = Out.begin();
  for (const JOIN& Join : V.Joins) {
    if (Join.First) {
      Value[Join.Into] = Value[Join.From];
      continue;
    }
    if (!Out.empty()) *Contrast++ = (Value[Join.Into] - Value[Join.From]) * Join.Scale;
    Value[Join.Into] = Between(Value[Join.Into], Value[Join.From], Join.Weight, Join.Rest);
  }
  const double Root = Value[V.Root];
  if (!Out.empty()) *Contrast = Root * V.RootScale;
  return Root;
}

double VInvForm(TREEV& V, std::span<const double> A, std::span<const double> B) {
  std::vector<double> PassA(A.size()), PassB(B.size());
  TreePass(V, A, PassA);
  TreePass(V, B, PassB);
  return VectByVectMult(PassA, PassB);
}

}  // namespace cladovex
