#include "inference/ml/starts.h"

#include <cmath>
#include <span>
#include <vector>

#include "inference/start.h"
#include "likelihood/likelihood.h"
#include "likelihood/mapping.h"
#include "records/transforms.h"

namespace cladovex {
namespace {

// The mean depth of the tips, with each length raised to Kappa. A rate of about its inverse gives
// about one change on each path from the root, wherever the lengths' units put it.
double MeanTipDepth(const TREE& Tree, double Kappa) {
  std::vector<double> Depth(Tree.NodeList.size(), 0);
  double Sum = 0;
  for (const NODE* Node : Tree.Branches()) {
    Depth[Node->ID] = Depth[Node->Ans->ID] + std::pow(Node->Length(), Kappa);
    if (Node->Tip()) Sum += Depth[Node->ID];
  }
  return Sum / static_cast<double>(Tree.Tips.size());
}

// The inverse of the tree's mean depth, with each length raised to Kappa, or 1 where it has none.
double TreeScale(const TREE& Tree, double Kappa) {
  const double Depth = MeanTipDepth(Tree, Kappa);
  return Depth > 0 && std::isfinite(Depth) ? 1 / Depth : 1;
}

// The model's rates are drawn on the scale of the tree, times one power of ten from 0.001 to 1000
// for them all: a tree much longer than 1 would otherwise put every start on the level of fast
// change, far above the rates' peak, and rates that peak a hundred times faster than the tree's
// scale would lie beyond the reach of the starts. The switch rate is drawn across its whole range
// on its own scale, since the fit often has it at its upper bound, and fast switching lies beyond
// a dip from slow switching. The gamma shape starts at its upper bound, where the categories all
// but coincide: a shape drawn small is often caught by a lower peak of small shapes and fast rates
// (three states with gamma and kappa on the anoles, seed 6). Kappa is drawn across its range, and
// the rates on the tree that it makes.
void DrawDiscrete(const OPTIONS& Opt, const TREE& Tree, RATES& Rates) {
  const int NoOfRates = NoOfFreeRates(Opt);
  auto Next = Rates.Rates.begin() + NoOfRates;
  if (Opt.UseCovarion) *Next++ = RandDouble(Rates.RS) * RandScale(Rates.RS);
  double Kappa = 1;
  if (Opt.EstKappa) Kappa = *Next++ = RandDouble(Rates.RS) * MaxSearchKappa;
  if (Opt.EstGamma) *Next = RateRange.Max;
  const double Scale = TreeScale(Tree, Kappa) * RandScale(Rates.RS);
  for (double& Rate : std::span(Rates.Rates).first(NoOfRates)) Rate = RandDouble(Rates.RS) * Scale;
}

// Each transform is drawn across its range, OU on the scale of the tree like a rate: most of its
// range erases the tree altogether, but a peak can lie at its upper bound (contrasts of three
// traits on 7 taxa, where the tries otherwise end at kappa 0).
void DrawTransforms(const OPTIONS& Opt, const TREE& Tree, RATES& Rates) {
  auto Next = Rates.Rates.begin();
  for (const TRANSFORM& Transform : TRANSFORMS) {
    if (!(Opt.*Transform.Est)) continue;
    const RANGE Range = Transform.Range;
    *Next++ = Transform.Value == OU.Value
                  ? Range.Clamp(RandDouble(Rates.RS) * RandScale(Rates.RS) * TreeScale(Tree, 1))
                  : RandUniDouble(Rates.RS, Range.Min, Range.Max);
  }
}

}  // namespace

void DrawSearchStart(const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  const TREE& Tree = Trees.Tree[Rates.TreeNo];
  if (Rates.Analysis == ANALYSIS_ML && !Rates.ModelFile && !Opt.UseRJMCMC)
    for (int Attempt = 0; Attempt < MaxStartAttempts; Attempt++) {
      if (Opt.UseContinuousData())
        DrawTransforms(Opt, Tree, Rates);
      else
        DrawDiscrete(Opt, Tree, Rates);
      if (Likelihood(Opt, Trees, Rates) != Impossible) return;
    }
  FindValidStartSet(Opt, Trees, Rates);
}

}  // namespace cladovex
