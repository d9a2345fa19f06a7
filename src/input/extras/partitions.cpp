/*
 * Turns the internal nodes of each tree into sorted lists of tip numbers and counts how often each
 * list occurs in the sample. GetPartitons builds the lists tree by tree, then counts them, then
 * copies the counted ones into Distinct. The tests on partitions rely on the ascending order that
 * GetPartition sets up.
 */
#include "input/extras/partitions.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "input/extras/rawtrees.h"

namespace cladovex {

PARTITION GetPartition(const TREE& Tree, const NODE& Node) {
  PARTITION Partition;
  for (const NODE* Tip : Tree.TipsBelow(Node)) Partition.Taxa.push_back(Tip->Taxa->No);
  // Two nodes with the same tips in another order must give equal vectors, for the map key, the
  // equality test and the binary search.
  std::ranges::sort(Partition.Taxa);
  return Partition;
}

std::vector<PARTITION> GetTreePartitions(const TREE& Tree) {
  std::vector<PARTITION> Partitions;
  for (const NODE* Node : Tree.NodeList)
    if (!Node->Tip()) Partitions.push_back(GetPartition(Tree, *Node));
  return Partitions;
}

PARTITIONS GetPartitons(const NTREES& Trees) {
  PARTITIONS All;
  for (const NTREE& Raw : Trees.Trees) All.OfTree.push_back(GetTreePartitions(Raw.Tree));

  // Points into All.OfTree, which must therefore be complete before this and not grow during the
  // count.
  std::map<std::vector<int>, PARTITION*> FirstMet;
  for (auto& OfTree : All.OfTree)
    for (PARTITION& Partition : OfTree) {
      // A repeat finds the entry of the first occurrence and raises that one. With {1,2} in two of
      // three trees, the first ends at 2 and 0.667, and the second stays at 0.
      PARTITION& First = *FirstMet.try_emplace(Partition.Taxa, &Partition).first->second;
      First.Frequency++;
      First.Proportion = static_cast<double>(First.Frequency) / Trees.NoOfTrees();
    }

  for (const auto& OfTree : All.OfTree)
    for (const PARTITION& Partition : OfTree)
      if (Partition.Frequency > 0) All.Distinct.push_back(Partition);
  std::ranges::stable_sort(All.Distinct, std::greater(), &PARTITION::Frequency);
  return All;
}

bool IsTaxaInPartition(const PARTITION& Partition, int TaxaNo) {
  return std::ranges::binary_search(Partition.Taxa, TaxaNo);
}

bool IsPartitionSubSet(const PARTITION& Whole, const PARTITION& Subset) {
  return Subset.NoTaxa() <= Whole.NoTaxa() &&
         std::ranges::all_of(Subset.Taxa, [&](int No) { return IsTaxaInPartition(Whole, No); });
}

bool IsPartitionEqual(const PARTITION& A, const PARTITION& B) { return A.Taxa == B.Taxa; }

void PrintPartition(const NTREES& Trees, const PARTITION& Partition) {
  std::printf("%d\t%f\t%d\t", Partition.Frequency, Partition.Proportion, Partition.NoTaxa());
  for (const int No : Partition.Taxa) std::printf("\t%s", GetTaxaPtr(Trees, No)->Name.c_str());
  std::printf("\n");
  StdOut().Flush();
}

void PrintTreePartition(const NTREES& Trees, const PARTITIONS& Partitions, int TreeNo) {
  std::printf("%s\n", Trees.Trees[TreeNo].Name.c_str());
  for (const PARTITION& Partition : Partitions.OfTree[TreeNo]) PrintPartition(Trees, Partition);
}

void AddNewPartNode(PARTNODE& Parent, PARTNODE& Child) {
  Parent.NodeList.insert(Parent.NodeList.begin(), &Child);
  Child.Ans = &Parent;
}

}  // namespace cladovex
