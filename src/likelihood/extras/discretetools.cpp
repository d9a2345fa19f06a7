/*
 * Fills transition matrices from closed forms, repeats the pruning step for chosen nodes, and
 * edits or lists the states of tips. SumLikeMultiState takes its matrices through LastPMatrices,
 * so the tree must have been evaluated beforehand. The discrete listings turn a tip's set of
 * states into a row of zeros and ones through TipRow.
 */
#include "likelihood/extras/discretetools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "likelihood/discrete/QuadDouble.h"
#include "likelihood/discrete/pmatrix.h"
#include "records/extras/taxatools.h"

namespace cladovex {
namespace {

std::vector<double> TipRow(const SITE& Site, const NODE& Tip) {
  std::vector<double> Row(Site.NoOfStates);
  for (const int State : Site.StatesOf(Tip.Taxa->Index)) Row[State] = 1;
  return Row;
}

}  // namespace

// Only the smaller term is exponentiated, relative to the larger, so nothing overflows.
double AddLog(double A, double B) {
  const auto [Low, High] = std::minmax(A, B);
  // With High infinite, as for two terms of probability zero, Low - High could be NaN, so High is
  // the answer as it stands.
  return std::isinf(High) ? High : High + std::log1p(std::exp(Low - High));
}

void CreatFullAP(double T, double Rate, int N, std::span<double> P) {
  SetAnalyticalPMatrix(N, Rate, T, P);
}

void CreatIndepPMatrix(double T, std::span<double> P, double A, double B) {
  // The quotient tends to T as A + B goes to 0, where it would be 0/0. With A = 1, B = 3 and a
  // long T, Time is 0.25 and both rows become 0.75, 0.25.
  const double Time = A + B == 0 ? T : -std::expm1(-T * (A + B)) / (A + B);
  P[1] = A * Time;
  P[0] = 1 - P[1];
  P[2] = B * Time;
  P[3] = 1 - P[2];
}

MATRICES LastPMatrices(const TREES& Trees, int Site, const TREE& Tree) {
  return {Trees.Pruning.PMatrix[Trees.Pruning.Sites[Site].PSet].Category.front(), Tree.MatrixOf};
}

void SumLikeMultiState(const OPTIONS& Opt, const TREES& Trees, const TREE& Tree, const NODE& Node,
                       int Site, bool Recurse, MATRIX& Partial) {
  const SITEPASS<double> Pass = {Opt, Trees, Trees.Pruning.Sites[Site],
                                 LastPMatrices(Trees, Site, Tree), Partial.Data};
  // Without Recurse, Partial must already hold the rows of the node's children.
  if (Recurse)
    for (const NODE* Below : Reversed(Tree.Below(Node)))
      if (!Below->Tip()) Pass.NodeLhQuadDouble(*Below);
  Pass.NodeLhQuadDouble(Node);
}

void SetDescCVTipData(SITE& Site, const NODE& Tip) {
  const std::span<const int> Before = Site.StatesOf(Tip.Taxa->Index);
  std::vector<int> States(Before.begin(), Before.end());
  // Dropping the upper states first makes a repeated call harmless: {0, 2, 5} becomes {0, 2} and
  // then {0, 2, 4, 6}.
  std::erase_if(States, [](int State) { return State >= NoJointStates; });
  // The loop runs over a copy because push_back may reallocate States.
  for (const int State : std::vector(States)) States.push_back(State + NoJointStates);
  Site.SetTipStates(Tip.Taxa->Index, States);
}

void PrintTipData(const TREES& Trees, int TreeNo) {
  for (const NODE* Tip : Trees.Tree[TreeNo].Tips) {
    const std::vector<double> Row = TipRow(Trees.Pruning.Sites.front(), *Tip);
    std::printf("%d\t", Tip->Taxa->No);
    // The second bound serves sites with fewer than four states.
    for (int State = 0; State < NoJointStates && State < std::ssize(Row); State++)
      std::printf("%f\t", Row[State]);
    std::printf("\n");
  }
}

void PrintDataDesc(const TREES& Trees) {
  std::printf("Symbol List: %s\n", Trees.SymbolList.c_str());
  for (const NODE* Tip : Trees.Tree.front().Tips) {
    std::printf("%s\t", Tip->Taxa->Name.c_str());
    for (const SITE& Site : Trees.Pruning.Sites)
      for (const double Allowed : TipRow(Site, *Tip)) std::printf("%1.0f", Allowed);
    std::printf("\n");
  }
}

void PrintData(const OPTIONS& Opt, const TREES& Trees) {
  if (Opt.UseContinuousData())
    PrintDataCon(Trees, Opt.Model);
  else
    PrintDataDesc(Trees);
}

}  // namespace cladovex
