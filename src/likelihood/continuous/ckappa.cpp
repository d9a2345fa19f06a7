#include "likelihood/continuous/ckappa.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "likelihood/depths.h"
#include "records/transforms.h"
#include "records/walks.h"

namespace cladovex {
namespace {

// Negative lengths or a lambda above 1 can give a V that is no covariance matrix. The contrasts and
// the root's value diagonalise V, so one of them then has a variance below 0.
bool HasNegativeVariance(const TREE& Tree, std::span<double> Var) {
  for (const NODE* Node : Reversed(Tree.NodeList)) {
    double& T = Var[Node->ID] = 0;
    for (const NODE* Child : Node->NodeList) {
      const double U = Var[Child->ID];
      const bool First = Child == Node->NodeList.front();
      if (!First && T + U < 0) return true;
      T = First || U == 0 ? U : T * (U / (T + U));
    }
    T += Node->DistToRoot - (Node == Tree.Root ? 0 : Node->Ans->DistToRoot);
  }
  return Var[Tree.Root->ID] < 0;
}

void InvertV(TREE& Tree, const RATES& Rates, TEMPCONVARS& Temp, INVERSEV& Inverse) {
  MATRIX& V = Temp.TempV;
  SetKappaDepths(Tree, Rates.Kappa);
  if (Rates.OU != Unset) CalcOU(Tree, std::max(Rates.OU, OURange.Min));
  if (Rates.Delta != Unset) CalcDelta(Tree, Rates.Delta);
  if (Rates.Lambda != Unset) CalcLambda(Tree, Rates.Lambda);
  CalcPVarCoVar(Tree, V);
  for (const NODE* Tip : Tree.Tips) Inverse.Diagonal[Tip->Taxa->Index] = Tip->DistToRoot;

  Inverse.Form = Rates.Form();
  Inverse.Singular = HasNegativeVariance(Tree, Temp.CladeVar) || !Matrix_Invert(V, Inverse.InvV);
  if (Inverse.Singular) return;

  std::vector<double>& Weights = Inverse.MeanWeights;
  for (size_t Taxon = 0; Taxon < Weights.size(); Taxon++) {
    const std::span<const double> Row = Inverse.InvV.Inv[Taxon];
    Weights[Taxon] = std::accumulate(Row.begin(), Row.end(), 0.0);
  }
  const double Total = std::accumulate(Weights.begin(), Weights.end(), 0.0);
  for (double& Weight : Weights) Weight /= Total;
}

INVERSEV& PickSlot(const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  if (!EstTreeTransform(Opt)) return Trees.Tree[Rates.TreeNo].ConVars->Fixed;

  // A proposal inherits the current state's slot, and leaves it alone if it needs another V.
  auto& Slots = Trees.TempConVars.Estimated;
  if (Slots[Rates.VSlot].Form != Rates.Form()) Rates.VSlot = 1 - Rates.VSlot;
  return Slots[Rates.VSlot];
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

const INVERSEV& FindInvV(const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  INVERSEV& Inverse = PickSlot(Opt, Trees, Rates);
  if (Inverse.Form != Rates.Form())
    InvertV(Trees.Tree[Rates.TreeNo], Rates, Trees.TempConVars, Inverse);
  return Inverse;
}

}  // namespace cladovex
