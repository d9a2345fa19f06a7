// The clades of a sample of trees, and how often each occurs.
#pragma once

#include <vector>

#include "input/treepasser.h"

namespace cladovex {

struct PARTITION {
  std::vector<int> Taxa;  // the translate numbers of a node's tips, ascending

  // Over the whole sample. Only the first occurrence of a set has them.
  int Frequency = 0;
  double Proportion = 0;  // per tree

  int NoTaxa() const { return static_cast<int>(Taxa.size()); }
};

struct PARTITIONS {
  std::vector<std::vector<PARTITION>> OfTree;
  std::vector<PARTITION> Distinct;  // the most frequent first, and equal ones as they were met
};

// A node of a tree that is put together from partitions. It owns nothing that it points to.
struct PARTNODE {
  const PARTITION* Partition = nullptr;
  PARTNODE* Ans = nullptr;
  std::vector<PARTNODE*> NodeList;
  double Length = Unset;
};

PARTITION GetPartition(const TREE& Tree, const NODE& Node);

// Those of the internal nodes, in pre-order.
std::vector<PARTITION> GetTreePartitions(const TREE& Tree);
PARTITIONS GetPartitons(const NTREES& Trees);

bool IsTaxaInPartition(const PARTITION& Partition, int TaxaNo);
bool IsPartitionSubSet(const PARTITION& Whole, const PARTITION& Subset);
bool IsPartitionEqual(const PARTITION& A, const PARTITION& B);

void PrintPartition(const NTREES& Trees, const PARTITION& Partition);
void PrintTreePartition(const NTREES& Trees, const PARTITIONS& Partitions, int TreeNo);

// Child becomes the first child.
void AddNewPartNode(PARTNODE& Parent, PARTNODE& Child);

}  // namespace cladovex
