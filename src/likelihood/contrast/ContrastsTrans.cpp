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

}  // namespace

void TransformContrastTree(TREE& Tree, const PARAMETERS& Rates, bool Norm) {
  const auto Apply = [&](double Value, auto Transform) {
    if (Value == Unset) return;
    if (Norm)
      KeepingTotal(Tree, Transform);
    else
      Transform();
  };
  // A transform of the depths, from those of the lengths as they stand.
  const auto OnDepths = [&](double Value, auto Transform) {
    Apply(Value, [&] {
      SetTreeDistToRoot(Tree);
      Transform();
    });
  };
  Apply(Rates.Kappa, [&] { TreeBLToPower(Tree, Rates.Kappa); });
  // Together, OU and delta keep the total once: a factor on OU's depths would be taken out after
  // delta.
  OnDepths(Rates.OU != Unset ? Rates.OU : Rates.Delta,
           [&] { CalcOUThenDelta(Tree, Rates.OU, Rates.Delta); });
  OnDepths(Rates.Lambda, [&] { CalcLambda(Tree, Rates.Lambda); });
}

void Kinetree(TREE& Tree, const KINETREE& Scalings) {
  KeepingTotal(Tree, [&] {
    for (const KINETREENODE& Scaling : Scalings.NodeList) {
      NODE& Node = *Scaling.Node;
      Node.Length() *= Scaling.Scale;
      if (Scaling.Type == SCALING::Node && !Node.Tip()) ScaleSubTree(Tree, Node, Scaling.Scale);
    }
  });
}

}  // namespace cladovex
