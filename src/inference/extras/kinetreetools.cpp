/*
 * Looks up and checks the nodes of a kinetree by ID, and holds small numeric helpers for rates and
 * densities. The lookups and the duplicate check all rest on one linear search that returns the
 * first match.
 */
#include "inference/extras/kinetreetools.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/errors.h"
#include "foundation/mathlib.h"
#include "inference/mcmc/moves.h"

namespace cladovex {

int FindNoValidNodes(const TREES& Trees) {
  return static_cast<int>(std::ranges::count_if(Trees.Tree.front().NodeList, IsValidKTNode));
}

int GetKinetreeNode(int ID, const KINETREE& Kinetree) {
  for (int No = 0; No < Kinetree.NoNodes(); No++)
    if (Kinetree.NodeList[No].Node->ID == ID) return No;
  return Unset;
}

bool NodeScaled(int ID, const KINETREE& Kinetree) { return GetKinetreeNode(ID, Kinetree) != Unset; }

bool SeenNodeID(int ID, const KINETREE& Kinetree, int Count) {
  const int No = GetKinetreeNode(ID, Kinetree);
  // The first match decides: for IDs 4, 7, 4 the search at place 2 finds 4 at place 0, so it was
  // seen before.
  return No != Unset && No < Count;
}

void CheckKinetree(const KINETREE& Kinetree) {
  for (int No = 0; No < Kinetree.NoNodes(); No++) {
    const int ID = Kinetree.NodeList[No].Node->ID;
    if (SeenNodeID(ID, Kinetree, No)) throw Fatal("Dup node in list %d.\n", ID);
  }
}

void GetNodeIDList(const TREE& Tree, const NODE& Node, std::vector<int>& List) {
  // Appends to List, and keeps what it already holds.
  for (const NODE* Tip : Tree.TipsBelow(Node)) List.push_back(Tip->Taxa->No);
}

double ChangeKinetreeRate(RANDSTATES& RS, double Scale, double Width) {
  double New = 0;
  while (New <= 0) New = WindowStep(RS, Scale, Width);
  return New;
}

// In logarithms, because the power and Γ overflow long before the density does.
double GammPDF(double X, double Shape, double Scale) {
  if (X < 0) return 0;
  // The logarithm of 0 times a Shape - 1 of 0 would be NaN below. Here Shape 1 gives 1 / Scale, a
  // larger one 0 and a smaller one infinity.
  if (X == 0) return std::pow(X, Shape - 1) / Scale;
  return std::exp((Shape - 1) * std::log(X / Scale) - X / Scale - lgam(Shape)) / Scale;
}

void NormalTest() {
  std::printf("\n");
  for (int Hundredths = 0; Hundredths < 1000; Hundredths++) {
    // Counting in whole hundredths keeps rounding errors from adding up over the 1000 rows, from 0
    // to 9.99.
    const double X = Hundredths / 100.0;
    std::printf("Normal\t%f\t%f\n", X, std::log(ndtr(X / 2)));
  }
  throw Finished();
}

}  // namespace cladovex
