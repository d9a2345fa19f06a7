/*
 * Sums and averages branch lengths, and builds clock-like ones from node counts alone.
 */
#include "input/extras/treelengths.h"

namespace cladovex {

double GetTreeLength(const NTREES& Trees, int TreeNo) {
  double Sum = 0;
  for (const NODE* Node : Trees.Trees[TreeNo].Tree.NodeList)
    if (Node->Length() > 0) Sum += Node->Length();
  return Sum;
}

double GetPathLength(const NODE& Node) {
  double Sum = 0;
  for (const NODE* Step = &Node; Step != nullptr; Step = Step->Ans)
    if (Step->HasLength()) Sum += Step->Length();
  return Sum;
}

double AveBL(const TREE& Tree) {
  double Sum = 0;
  int Count = 0;
  for (const NODE* Node : Tree.NodeList) {
    if (!Node->HasLength()) continue;
    Sum += Node->Length();
    Count++;
  }
  return Count == 0 ? Unset : Sum / Count;
}

int NodesBelow(const NODE& Node) { return Node.NoBelow + 1; }

void MClockSetBL(const TREE& Tree, const NODE& Top) {
  // Along a path the differences cancel out. In ((A,B),C) the subtrees hold 5, 3 and 1 nodes, so A
  // gets 2, its parent 2 and C 4: each tip is 4 deep.
  for (NODE* Node : Tree.SubTree(Top)) Node->Length() = NodesBelow(*Node->Ans) - NodesBelow(*Node);
}

void MakeUltrametric(TREE& Tree, double Height) {
  for (const NODE* Child : Tree.Root->NodeList) MClockSetBL(Tree, *Child);
  // Any tip can give the depth, as all are equal. A root length counts here and is scaled below
  // too.
  const double Factor = Height / GetPathLength(*Tree.Tips.front());
  for (NODE* Node : Tree.NodeList)
    if (Node->HasLength()) Node->Length() *= Factor;
}

}  // namespace cladovex
