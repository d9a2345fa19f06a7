/*
 * Goes between a tree and its covariance matrix V, in which an entry is the path length from the
 * root that two taxa share. Translate numbers, taxa and nodes are first matched to rows through
 * the taxon's Index. Single entries come from walking up the tree, the whole matrix and its
 * inverse from dense algebra, and the way back reads node depths from V and turns them into branch
 * lengths.
 */
#include "likelihood/extras/covariance.h"

#include "foundation/errors.h"
#include "input/treeedit.h"

namespace cladovex {

int GetMapID(const TREES& Trees, int TaxaNo) {
  if (const TAXA* Taxa = GetTaxaFromID(Trees, TaxaNo)) return Taxa->Index;
  throw Fatal("%s::%d\tGetMapID ID = %d\n", "continuous", __LINE__, TaxaNo);
}

std::vector<int> MapPartID(const TREES& Trees, std::span<const int> TaxaNos) {
  std::vector<int> Rows;
  for (const int TaxaNo : TaxaNos) Rows.push_back(GetMapID(Trees, TaxaNo));
  return Rows;
}

int GetVPosNode(const TREE& Tree, const NODE& Node) {
  return Tree.Tips[Node.FirstTip]->Taxa->Index;
}

NODE& TaxaToNode(const TREE& Tree, const TAXA& Taxa) {
  if (NODE* Tip = GetNodeFromTID(Tree, Taxa.No)) return *Tip;
  throw Fatal("Error %s::%d cannot match taxa %s %d\n", "continuous", __LINE__, Taxa.Name.c_str(),
              Taxa.No);
}

double DistToRoot(const NODE& Node, const NODE& Ancestor) {
  double Sum = 0;
  // The loop stops only at Ancestor, which must be Node itself, giving 0, or lie above it.
  for (const NODE* Step = &Node; Step != &Ancestor; Step = Step->Ans) Sum += Step->Length();
  return Sum;
}

double FindCoVar(const TREES& Trees, const TREE& Tree, int I, int J) {
  const NODE* First = &TaxaToNode(Tree, *Trees.Taxa[I]);
  const NODE* Second = &TaxaToNode(Tree, *Trees.Taxa[J]);
  // Of two nodes, the later in pre-order cannot be the other's ancestor.
  while (First != Second) {
    const NODE*& Later = First->ID > Second->ID ? First : Second;
    Later = Later->Ans;
  }
  return DistToRoot(*First, *Tree.Root);
}

void VToTree(const MATRIX& V, TREE& Tree) {
  std::vector<double> Depth(Tree.NoNodes());
  for (NODE* Node : Tree.Branches()) {
    const double Above = Depth[Node->Ans->ID];
    // The first tips of a node's first two children have that node as their last common ancestor,
    // so their entry in V is its depth. A tip is paired with itself and reads the diagonal.
    const NODE& Second = Node->NoNodes() > 1 ? *Node->NodeList[1] : *Node;
    Depth[Node->ID] =
        Node->NoNodes() == 1 ? Above : V[GetVPosNode(Tree, *Node)][GetVPosNode(Tree, Second)];
    // A depth of 5 below a parent at 2 gives length 3. The parent's depth must be known by now, so
    // the branches have to come parents first.
    Node->Length() = Depth[Node->ID] - Above;
  }
}

INVERSEV FindInvV(TREES& Trees, const RATES& Rates) {
  const int N = Trees.NoOfTaxa();
  SetStateDepths(Trees.Tree[Rates.TreeNo], Rates);
  MATRIX V(N, N);
  CalcPVarCoVar(Trees.Tree[Rates.TreeNo], V);
  INVERSEV Inverse{.InvV = MATINVERTINFO(N)};
  // A failed inversion is only flagged, so callers must look at Singular before they use InvV.
  Inverse.Singular = !Matrix_Invert(V, Inverse.InvV);
  return Inverse;
}

}  // namespace cladovex
