#include "likelihood/contrast/ContrastsTrans.h"

#include "likelihood/depths.h"
#include "records/walks.h"

namespace cladovex {
namespace {

void KeepingTotal(TREE& Tree, auto Change) {
  const double Total = SumNodeBL(Tree, *Tree.Root);
  Change();
  ScaleSubTree(Tree, *Tree.Root, Total / SumNodeBL(Tree, *Tree.Root));
}

// A transform of the depths, from those of the lengths as they stand.
template <void ChangeDepths(TREE&, double)>
void OnLengths(TREE& Tree, double Value) {
  SetTreeDistToRoot(Tree);
  ChangeDepths(Tree, Value);
}

}  // namespace

void TransformContrastTree(TREE& Tree, const PARAMETERS& Rates, bool Norm) {
  const auto Apply = [&](void (*Transform)(TREE&, double), double Value) {
    if (Value == Unset) return;
    if (!Norm) return Transform(Tree, Value);
    KeepingTotal(Tree, [&] { Transform(Tree, Value); });
  };
  Apply(TreeBLToPower, Rates.Kappa);
  Apply(OnLengths<CalcOU>, Rates.OU);
  Apply(OnLengths<CalcDelta>, Rates.Delta);
  Apply(OnLengths<CalcLambda>, Rates.Lambda);
}

void Kinetree(TREE& Tree, const KINETREE& Scalings) {
  KeepingTotal(Tree, [&] {
    for (const KINETREENODE& Scaling : Scalings.NodeList) {
      NODE& Node = *Scaling.Node;
      Node.Length *= Scaling.Scale;
      if (Scaling.Type == SCALING::Node && !Node.Tip()) ScaleSubTree(Tree, Node, Scaling.Scale);
    }
  });
}

}  // namespace cladovex
