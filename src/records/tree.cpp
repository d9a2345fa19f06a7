/*
 * Keeps a tree's nodes in blocks that do not move, and turns the linked nodes into the numbered
 * list that walks run over. AddNode makes a node in the store and hangs it on its parent.
 * SetNodeList then lists, numbers and counts the nodes from the root and moves their lengths into
 * TREE::Lengths.
 */
#include "records/tree.h"

#include <new>
#include <utility>

#include "foundation/lined.h"

namespace cladovex {

NODESTORE::BLOCK::BLOCK(size_t Capacity)
    : Nodes(static_cast<NODE*>(AllocateLined(Capacity * sizeof(NODE)))), Capacity(Capacity) {}

NODESTORE::BLOCK::BLOCK(BLOCK&& Other) noexcept
    : Nodes(Other.Nodes), Capacity(Other.Capacity), Made(Other.Made) {
  // Emptied, the source destroys no node, and the nodes keep their addresses when the vector of
  // blocks grows.
  Other.Nodes = nullptr;
  Other.Made = 0;
}

NODESTORE::BLOCK::~BLOCK() {
  for (size_t At = 0; At < Made; At++) Nodes[At].~NODE();
  FreeLined(Nodes, Capacity * sizeof(NODE));
}

NODE& NODESTORE::BLOCK::Make() { return *new (&Nodes[Made++]) NODE(); }

NODESTORE::NODESTORE(NODESTORE&& Other) noexcept
    : First(Other.First), Blocks(std::move(Other.Blocks)), Count(std::exchange(Other.Count, 0)) {}

NODESTORE& NODESTORE::operator=(NODESTORE&& Other) noexcept {
  if (this == &Other) return *this;
  First = Other.First;
  Blocks = std::move(Other.Blocks);
  Count = std::exchange(Other.Count, 0);
  Other.Blocks.clear();
  return *this;
}

NODE& NODESTORE::emplace_back() {
  // With First at 64 the blocks begin at nodes 0, 64, 72 and 88, so a Count of 72 adds a block of
  // 16.
  if (Count == BlockStart(Blocks.size())) Blocks.emplace_back(BlockSize(Blocks.size()));
  Count++;
  return Blocks.back().Make();
}

NODESTORE::ITERATOR NODESTORE::end() {
  const size_t Next = Blocks.size();  // the block that the next node would begin
  // Past a full last block the iterator steps to place 0 of the next, so the end must be written
  // the same way.
  if (Count == BlockStart(Next)) return {this, Next, 0};
  return {this, Next - 1, Count - BlockStart(Next - 1)};
}

NODE& AddNode(TREE& Tree, NODE* Ans) {
  NODE& Node = Tree.Nodes.emplace_back();
  Node.Ans = Ans;
  if (Ans == nullptr)
    Tree.Root = &Node;
  else
    Ans->NodeList.push_back(&Node);
  return Node;
}

void SetNodeList(TREE& Tree) {
  // Every node keeps its own length while the list is made anew, so that one left out keeps it.
  for (NODE& Node : Tree.Nodes) {
    // Read through the old LengthAt, which may point into Lengths, so this must come before the
    // resize below.
    Node.OwnLength = Node.Length();
    Node.LengthAt = &Node.OwnLength;
  }
  Tree.NodeList.clear();
  Tree.Tips.clear();
  std::vector<NODE*> Waiting = {Tree.Root};
  while (!Waiting.empty()) {
    NODE* Node = Waiting.back();
    Waiting.pop_back();
    Node->ID = Tree.NoNodes();
    Node->NoBelow = 0;
    Node->NoTaxa = Node->Tip() ? 1 : 0;
    Node->FirstTip = static_cast<int>(Tree.Tips.size());
    Tree.NodeList.push_back(Node);
    if (Node->Tip()) Tree.Tips.push_back(Node);
    // Pushed last to first, so that the first child is taken next, which makes the order
    // pre-order.
    Waiting.insert(Waiting.end(), Node->NodeList.rbegin(), Node->NodeList.rend());
  }

  Tree.Lengths.resize(Tree.NodeList.size());
  for (NODE* Node : Tree.NodeList) {
    Tree.Lengths[Node->ID] = Node->OwnLength;
    Node->LengthAt = &Tree.Lengths[Node->ID];
  }

  // Children come before parents, so a node's counts are complete when its parent takes them up.
  for (const NODE* Node : Reversed(NODESPAN(Tree.NodeList).subspan(1))) {
    Node->Ans->NoBelow += Node->NoBelow + 1;
    Node->Ans->NoTaxa += Node->NoTaxa;
  }
}

}  // namespace cladovex
