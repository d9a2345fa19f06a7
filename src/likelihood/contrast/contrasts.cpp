#include "likelihood/contrast/contrasts.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "foundation/between.h"
#include "foundation/errors.h"
#include "foundation/mathlib.h"
#include "likelihood/contrast/ContrastsTrans.h"
#include "likelihood/depths.h"
#include "records/walks.h"

namespace cladovex {
namespace {

void SetTipData(const TREE& Tree, CONTRAST& Contrast) {
  for (const NODE* Tip : Tree.Tips) {
    std::ranges::copy(Tip->Taxa->ConData, Contrast.Data[Tip->ID].begin());
    Contrast.ExtraBL[Tip->ID] = 0;
  }
}

// Threads take the parallel points, and the calling thread then the nodes outside them. A thread
// takes each node after its children, in the reverse of the tree's list, where a node's records lie
// next to those just used: swept by height, the nodes lay apart, and at 10,000 taxa a chain under
// variable rates took 40% longer.
void CalcContrast(const TREE& Tree, CONTRAST& Contrast) {
  const bool Shared = Contrast.Team.Size() > 1;
  if (Shared)
    Contrast.Team.Run([&] {
#pragma omp for schedule(static, 1) nowait
      for (const NODE* Point : Tree.PNodes)
        for (const NODE* Node : Reversed(Tree.SubTree(*Point)))
          if (!Node->Tip()) LinCalcContrast(*Node, Contrast);
    });

  for (const NODE* Node : Reversed(Tree.NodeList))
    if (!Node->Tip() && !(Shared && Node->Visited)) LinCalcContrast(*Node, Contrast);
}

// Over the contrasts below Node.
double SumLogVar(const CONTRAST& Contrast, const NODE& Node) {
  double Sum = 0;
  for (const double Var : std::span(Contrast.Var).subspan(Node.FirstTip, Node.NoTaxa - 1))
    Sum += std::log(Var);
  return Sum;
}

void SetSums(const OPTIONS& Opt, const NODE& Root, CONTRAST& Contrast) {
  Contrast.SumLogVar = SumLogVar(Contrast, Root);
  const bool Correlated = Opt.Model != MODEL_CONTRAST && Opt.TestCorrel;
  MATRIX& Sums = Contrast.SumOfProducts;
  for (int Site = 0; Site < Sums.NoOfRows; Site++)
    for (int Other = Correlated ? 0 : Site; Other <= Site; Other++)
      Sums[Site][Other] = Sums[Other][Site] = SumOfProducts(Contrast, Root, Site, Other);
}

}  // namespace

void InitContrastAll(const OPTIONS& Opt, TREES& Trees) {
  const TREE& First = Trees.Tree.front();
  if (Opt.UseKinetree &&
      std::ranges::all_of(First.Branches(), [](const NODE* Node) { return Node->Length() == 0; }))
    throw Fatal("varrates needs a tree with a branch to scale, but every length is 0.\n");
  CheckZeroTaxaBL(Trees);
  if (Opt.UseKinetree)
    std::ranges::copy_if(First.NodeList, std::back_inserter(Trees.ValidNodes), IsValidKTNode);

  int MaxContrasts = 0;
  for (const TREE& Tree : Trees.Tree) {
    if (std::ranges::count(Tree.NodeList, 1, &NODE::NoNodes) > 0)
      throw Fatal("nodes with only one descente causes problems. \n");
    MaxContrasts = std::max(MaxContrasts, Tree.NoContrast());
  }

  const int Sites = Trees.NoOfSites;
  const int Order = Opt.Model == MODEL_CONTRAST_REG ? Sites - 1 : Sites;
  CONTRAST& Contrast = Trees.Contrast;
  constexpr double NanosecondsPerValue = 2;
  Contrast.Team = TEAM(NanosecondsPerValue * Trees.MaxNodes * (Sites + 1), Opt.Cores);
  Contrast.Data = MATRIX(Trees.MaxNodes, Sites);
  Contrast.ExtraBL.resize(Trees.MaxNodes);
  Contrast.Cont = MATRIX(MaxContrasts, Sites);
  Contrast.Var.resize(MaxContrasts);
  Contrast.SumOfProducts = MATRIX(Sites, Sites);
  if (Opt.Model == MODEL_CONTRAST_REG) {
    Contrast.Design = MATRIX(MaxContrasts, Order);
    Contrast.Response.resize(MaxContrasts);
  }
}

void CalcContrastP(const OPTIONS& Opt, TREES& Trees, const RATES& Rates) {
  CONTRAST& Contrast = Trees.Contrast;
  // Nearly every proposal under variable rates changes a scaling, so there nothing is worth
  // keeping.
  if (Contrast.Form == Rates.Form() && !Opt.UseKinetree) return;

  TREE& Tree = Trees.Tree[Rates.TreeNo];
  if (Contrast.Form.TreeNo != Rates.TreeNo) SetTipData(Tree, Contrast);
  Contrast.Form = Rates.Form();

  ReSetBranchLength(Tree);
  TransformContrastTree(Tree, Rates);
  if (Opt.UseKinetree) Kinetree(Tree, Rates.Kinetree);
  CalcContrast(Tree, Contrast);
  SetSums(Opt, *Tree.Root, Contrast);
}

// Each further child is joined to the merger of those before it, as if on a branch of length 0.
void LinCalcContrast(const NODE& Node, CONTRAST& Contrast) {
  const NODE& First = *Node.NodeList.front();
  std::span<const double> Left = Contrast.Data[First.ID];
  double T = First.Length() + Contrast.ExtraBL[First.ID];

  const std::span<double> Merged = Contrast.Data[Node.ID];
  for (const NODE* Child : NODESPAN(Node.NodeList).subspan(1)) {
    const std::span<const double> Right = Contrast.Data[Child->ID];
    const double U = Child->Length() + Contrast.ExtraBL[Child->ID];
    const double Share = T / (T + U), Rest = U / (T + U);
    const int No = Child->FirstTip - 1;
    for (size_t Site = 0; Site < Merged.size(); Site++) {
      // Equal values merge exactly, so a constant trait has no contrasts at all.
      Contrast.Cont[No][Site] = Left[Site] - Right[Site];
      Merged[Site] = Between(Left[Site], Right[Site], Share, Rest);
    }
    Contrast.Var[No] = T + U;
    Left = Merged;
    T = U * Share;
  }
  Contrast.ExtraBL[Node.ID] = T;
}

double SumOfProducts(const CONTRAST& Contrast, const NODE& Node, int Site, int Other) {
  double Sum = 0;
  for (int No = Node.FirstTip; No < Node.FirstTip + Node.NoTaxa - 1; No++)
    Sum += Contrast.Cont[No][Site] * Contrast.Cont[No][Other] / Contrast.Var[No];
  return Sum;
}

CLADEFIT FitClade(const CONTRAST& Contrast, const NODE& Node, int Site, double SumSq,
                  double SumLogVar) {
  const double SigmaSq = SumSq / Node.NoTaxa;
  return {.Alpha = Contrast.Data[Node.ID][Site],
          .SigmaSq = SigmaSq,
          .Lh = CladeLh(Contrast, Node, SumSq, SumLogVar, SigmaSq)};
}

double CladeLh(const CONTRAST& Contrast, const NODE& Node, double SumSq, double SumLogVar,
               double SigmaSq) {
  const double LogDetV = SumLogVar + std::log(Contrast.ExtraBL[Node.ID]);
  return -0.5 * (SumSq / SigmaSq + LogDetV + (L2PI + std::log(SigmaSq)) * Node.NoTaxa);
}

CLADEFIT RecIntNode(const CONTRAST& Contrast, const NODE& Node, int Site) {
  return FitClade(Contrast, Node, Site, SumOfProducts(Contrast, Node, Site, Site),
                  SumLogVar(Contrast, Node));
}

}  // namespace cladovex
