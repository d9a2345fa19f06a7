#include "input/extras/ptreeinfo.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "records/extras/taxasets.h"

namespace cladovex {
namespace {

constexpr std::array BIRDCLADESIZES = {3810, 1146, 980, 816};

}  // namespace

void RecPrintNodeBelow(const TREE& Tree, const NODE& Node) {
  for (const NODE* Tip : Tree.TipsBelow(Node)) std::printf("%s,", Tip->Taxa->Name.c_str());
}

void PrintPNodes(const TREE& Tree) {
  std::printf("No Groups\t%zu\nSize\t", Tree.NodeGroups.size());
  for (const auto& Group : Tree.NodeGroups) std::printf("%zu\t", Group.size());
  std::printf("\n");

  for (int GroupNo = 0; const auto& Group : Tree.NodeGroups) {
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
    if (Point == nullptr) continue;
    PrintPart(StdOut(), Trees, GetNodePart(Tree, *Point));
    std::printf("\n");
    NoBelowPoints += Point->NoTaxa;
  }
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
