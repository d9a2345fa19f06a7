/*
 * Tests trees for nodes with other than two children, splits larger ones into a ladder of pairs,
 * and takes single tips out. ResolveNode does one split and leaves the node list stale;
 * ResolveTreeDet repeats it and then rebuilds the list once.
 */
#include "input/extras/treeshape.h"

#include <algorithm>

#include "foundation/errors.h"
#include "foundation/format.h"
#include "input/treeedit.h"

namespace cladovex {

bool BinaryTree(const TREE& Tree) {
  return std::ranges::all_of(Tree.NodeList, [](const NODE* Node) { return Node->NoNodes() <= 2; });
}

void CheckBaseTirs(const NTREES& Trees) {
  for (int TreeNo = 0; TreeNo < Trees.NoOfTrees(); TreeNo++) {
    const int NoChildren = Trees.Trees[TreeNo].Tree.Root->NoNodes();
    if (NoChildren != 2)
      throw Fatal(
          "Error: Tree %d has a %d-way basal polytomy, only rooted binary trees are allowed.\n",
          TreeNo + 1, NoChildren);
  }
}

void CheckPoly(const NTREES& Trees) {
  for (int TreeNo = 0; TreeNo < Trees.NoOfTrees(); TreeNo++) {
    const TREE& Tree = Trees.Trees[TreeNo].Tree;
    for (const NODE* Node : Tree.NodeList) {
      // A node with a single child is refused here too, though BinaryTree accepts it.
      if (Node->Tip() || Node->NoNodes() == 2) continue;
      std::string Children;
      for (int No = 1; const NODE* Child : Node->NodeList)
        Children += Format("\tNode %d\t%s\n", No++, PrintNTree(Tree, *Child).c_str());
      throw Fatal("Error: Tree %d has a %d-way polymotme.\n%s", TreeNo + 1, Node->NoNodes(),
                  Children.c_str());
    }
  }
}

NODE& ResolveNode(TREE& Tree, NODE& Node, double Length) {
  // The children are saved before the list is cut to its first one, so that the new node is added
  // second.
  std::vector<NODE*> Moved(Node.NodeList.begin() + 1, Node.NodeList.end());
  Node.NodeList = std::vector{Node.NodeList.front()};

  NODE& Rest = AddNode(Tree, &Node);
  Rest.Length() = Length;
  Rest.NodeList.swap(Moved);
  // The moved children still point to the old parent until this.
  for (NODE* Child : Rest.NodeList) Child->Ans = &Rest;
  return Rest;
}

void ResolveTreeDet(TREE& Tree, const NODE& Top, double Length) {
  // Each split leaves two children here and the rest in the new node, so the loop follows the new
  // node down. (A,B,C,D) becomes (A,(B,C,D)) and then (A,(B,(C,D))), with two nodes added.
  for (NODE* Node : Tree.SubTree(Top))
    while (Node->NoNodes() > 2) Node = &ResolveNode(Tree, *Node, Length);
  SetNodeList(Tree);
}

void ResolveTreesDet(NTREES& Trees, double Length) {
  for (NTREE& Raw : Trees.Trees) ResolveTreeDet(Raw.Tree, *Raw.Tree.Root, Length);
}

void RemoveTaxaFromTree(TREE& Tree, const std::string& Name) {
  const auto Tip = std::ranges::find_if(
      Tree.NodeList, [&](const NODE* Node) { return Node->Tip() && Node->Taxa->Name == Name; });
  if (Tip == Tree.NodeList.end())
    throw Fatal("%s::%d Cound not find taxa %s\n", "trees", __LINE__, Name.c_str());
  // Checked before the tree is touched: three taxa may become two, but two may not become one.
  if (Tree.Root->NoTaxa <= 2) throw Fatal("There must be two or more taxa in a tree\n");
  RemoveTips(Tree, std::vector{*Tip});
}

}  // namespace cladovex
