/*
 * Sorts a tree's internal nodes into groups that could be worked on one after another, and reports
 * on the parallel points kept in PNodes. SetBirdPoints fills PNodes by clade size, and
 * PrintPPartInfo reads them back.
 */
#include "input/extras/ptreeinfo.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "records/extras/taxasets.h"

namespace cladovex {
namespace {

constexpr std::array BIRDCLADESIZES = {3810, 1146, 980, 816};

// The internal nodes by height: a group depends only on tips and on earlier groups.
std::vector<std::vector<const NODE*>> NodeGroups(const TREE& Tree) {
  std::vector<int> Height(Tree.NoNodes());
  // Going backwards handles children before their parent, so a node's height is final when it is
  // passed up. Tips stay at 0, and a parent ends one above its highest child.
  for (const NODE* Node : Reversed(Tree.Branches()))
    Height[Node->Ans->ID] = std::max(Height[Node->Ans->ID], Height[Node->ID] + 1);
  std::vector<std::vector<const NODE*>> Groups(Height[Tree.Root->ID]);
  // Tips have height 0 and no group, hence the shift by 1. For ((A,B),C), the node of A and B has
  // height 1 and goes to group 0, and the root has height 2 and goes to group 1.
  for (const NODE* Node : Tree.NodeList)
    if (!Node->Tip()) Groups[Height[Node->ID] - 1].push_back(Node);
  return Groups;
}

}  // namespace

void RecPrintNodeBelow(const TREE& Tree, const NODE& Node) {
  for (const NODE* Tip : Tree.TipsBelow(Node)) std::printf("%s,", Tip->Taxa->Name.c_str());
}

void PrintPNodes(const TREE& Tree) {
  const std::vector<std::vector<const NODE*>> Groups = NodeGroups(Tree);
  std::printf("No Groups\t%zu\nSize\t", Groups.size());
  for (const auto& Group : Groups) std::printf("%zu\t", Group.size());
  std::printf("\n");

  for (int GroupNo = 0; const auto& Group : Groups) {
    std::printf("%d\t%zu\n", GroupNo++, Group.size());
    for (const NODE* Node : Group) {
      std::printf("\t%d\t", Node->NoTaxa);
      RecPrintNodeBelow(Tree, *Node);
      std::printf("\n");
    }
  }
}

void PrintPPartInfo(const TREES& Trees, const TREE& Tree) {
  int NoBelowPoints = 0;
  for (const NODE* Point : Tree.PNodes) {
    // SetBirdPoints leaves a null in the place of a clade size that the tree lacks.
    if (Point == nullptr) continue;
    PrintPart(StdOut(), Trees, GetNodePart(Tree, *Point));
    std::printf("\n");
    NoBelowPoints += Point->NoTaxa;
  }
  // The sum is a true share only while no point lies below another, since shared tips would count
  // twice.
  const double Percent = 100.0 * NoBelowPoints / Trees.NoOfTaxa();
  std::printf("No P Taxa\t%f\nNo S Taxa\t%f\n", Percent, 100 - Percent);
  StdOut().Flush();
}

NODE* FindNodeOfSize(const TREE& Tree, int NoTaxa) {
  const auto Found = std::ranges::find(Tree.NodeList, NoTaxa, &NODE::NoTaxa);
  return Found == Tree.NodeList.end() ? nullptr : *Found;
}

void SetBirdPoints(TREE& Tree) {
  Tree.PNodes.clear();
  for (const int Size : BIRDCLADESIZES) Tree.PNodes.push_back(FindNodeOfSize(Tree, Size));
}

void SetTreePNodes() { std::printf("Info\n"); }

}  // namespace cladovex
