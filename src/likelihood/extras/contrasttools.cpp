/*
 * Repeats single mergers of contrasts, lists the contrasts of a tree, and applies fixed transforms
 * to the trees' lengths. Data and ExtraBL have one entry per node, while Cont and Var have one per
 * merger, numbered by the first tip of the child that joins. A node's earlier mergers are thus
 * lost from its own entries, and the full listing replays them from the first child on,
 * overwriting those entries as it goes.
 */
#include "likelihood/extras/contrasttools.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "foundation/format.h"
#include "likelihood/contrast/ContrastsTrans.h"
#include "likelihood/contrast/contrasts.h"
#include "records/transforms.h"
#include "records/walks.h"

namespace cladovex {
namespace {

// Both are 0 for a tip, whose contrast number is Unset.
double ContOf(const CONTRAST& Contrast, int No, int Site) {
  return No == Unset ? 0 : Contrast.Cont[No][Site];
}

double VarOf(const CONTRAST& Contrast, int No) { return No == Unset ? 0 : Contrast.Var[No]; }

std::string ContrastLine(const CONTRAST& Contrast, const NODE& Node, int No) {
  std::string Line;
  for (int Site = 0; Site < Contrast.Data.NoOfCols; Site++)
    Line += Format("%f\t%f\t%f\t%f\t", ContOf(Contrast, No, Site), Contrast.Data[Node.ID][Site],
                   Contrast.ExtraBL[Node.ID], VarOf(Contrast, No));
  return Line;
}

// A node keeps only its last merger, so its children are joined once more.
std::vector<std::string> ContrastLines(CONTRAST& Contrast, const NODE& Node) {
  if (Node.Tip()) return {ContrastLine(Contrast, Node, Unset)};
  const NODE& First = *Node.NodeList.front();
  std::ranges::copy(Contrast.Data[First.ID], Contrast.Data[Node.ID].begin());
  // The merger is later joined on a branch of length 0, so its extra length has to carry the first
  // child's own branch too. A length of 2 with an extra 0.5 starts the node at 2.5.
  Contrast.ExtraBL[Node.ID] = First.Length() + Contrast.ExtraBL[First.ID];

  std::vector<std::string> Lines;
  for (NODE* Child : NODESPAN(Node.NodeList).subspan(1)) {
    AddPolyContrast(*Child, Contrast);
    // The line must be made now, because the next child's merger overwrites the node's value and
    // extra length.
    Lines.push_back(ContrastLine(Contrast, Node, Child->FirstTip - 1));
  }
  // Lines for mergers 1, 2 and 3 come out as 3, 2, 1. With two children there is one line, and
  // nothing moves.
  std::swap(Lines.front(), Lines.back());
  return Lines;
}

}  // namespace

// The merger so far stands in as a first child, on a branch of length 0.
void AddPolyContrast(NODE& Child, CONTRAST& Contrast) {
  NODE Merger, Pair;
  // Sharing the parent's ID makes the parent's entries both the source of the merger so far and
  // the place for the new result. The children must therefore be added in order, after the first
  // has been copied in.
  Merger.ID = Pair.ID = Child.Ans->ID;
  Merger.Length() = 0;
  Pair.NodeList = {&Merger, &Child};
  LinCalcContrast(Pair, Contrast);
}

// With Site equal to Other this is the mean squared standardised contrast. The tree needs at least
// one contrast, since their number is the divisor.
double CalcContrastCoVar(const CONTRAST& Contrast, const TREE& Tree, int Site, int Other) {
  return SumOfProducts(Contrast, *Tree.Root, Site, Other) / Tree.NoContrast();
}

void PrintContrast(const CONTRAST& Contrast, const NODE& Node) {
  const int No = Node.Tip() ? Unset : LastContrast(Node);
  const double ExtraBL = Contrast.ExtraBL[Node.ID];
  std::printf("Con\t");
  // A negative branch length counts as 0, so the last column then equals the extra length.
  for (int Site = 0; Site < Contrast.Data.NoOfCols; Site++)
    std::printf("%f\t%f\t%f\t%f\t%f\t\t", Contrast.Data[Node.ID][Site], ContOf(Contrast, No, Site),
                VarOf(Contrast, No), ExtraBL, ExtraBL + std::max(Node.Length(), 0.0));
  std::printf("\n");
}

// Contrast is taken by value because ContrastLines writes to it while replaying the mergers.
void PrintContrasts(CONTRAST Contrast, const TREE& Tree) {
  for (const NODE* Node : Tree.NodeList)
    for (const std::string& Line : ContrastLines(Contrast, *Node)) {
      std::printf("Node Contrasts\t");
      RecPrintNode(Tree, *Node);
      std::printf("\t%s\n", Line.c_str());
    }
}

void TransformContrastTreeFixed(const OPTIONS& Opt, TREES& Trees) {
  PARAMETERS Fixed;
  // Transforms that are not in use keep the value that PARAMETERS starts with.
  for (const TRANSFORM& Transform : TRANSFORMS)
    if (Opt.*Transform.Use) Fixed.*Transform.Value = Opt.*Transform.Fix;
  for (TREE& Tree : Trees.Tree) {
    // The transform has to come first, so that the two steps after it work on the changed lengths.
    TransformContrastTree(Tree, Fixed, /*Norm=*/false);
    SetAsUserBranchLength(Tree);
    SetTreeDistToRoot(Tree);
  }
  Trees.Contrast.Form = {};  // the contrasts held are those of the old lengths
}

}  // namespace cladovex
