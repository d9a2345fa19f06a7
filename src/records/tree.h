// One tree. Its nodes are listed in pre-order, so a subtree is a stretch of the list, a walk from
// the root is a loop over it, and a walk from the tips is the same loop reversed.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "records/convar.h"
#include "records/model.h"
#include "records/taxa.h"

namespace cladovex {

// A length that a tree string does not give: no number that a file can hold, -1 included.
inline constexpr double NoLength = std::numeric_limits<double>::quiet_NaN();

struct TREE;

// A node stays where it was made, and is never copied: once SetNodeList has numbered it in a tree,
// its length lives in TREE::Lengths.
struct NODE {
  NODE() = default;
  NODE(const NODE&) = delete;
  NODE& operator=(const NODE&) = delete;

  NODE* Ans = nullptr;          // the parent
  std::vector<NODE*> NodeList;  // the children, in the order of the tree string
  TAXA* Taxa = nullptr;         // tips only

  // The working length, which edits and transforms change.
  double& Length() { return *LengthAt; }
  double Length() const { return *LengthAt; }
  double UserLength = Unset;  // the length that transforms start from
  double DistToRoot = Unset;

  // Kept up to date by SetNodeList.
  int ID = Unset;    // the position in TREE::NodeList
  int NoBelow = 0;   // nodes below this one
  int NoTaxa = 0;    // tips of the subtree
  int FirstTip = 0;  // where they begin in TREE::Tips

  int FossilState = Unset;  // see RECNODE::FossilState
  bool Visited = false;     // lies in the subtree of a parallel point

  bool Tip() const { return Taxa != nullptr; }
  bool HasLength() const { return !std::isnan(Length()); }
  int NoNodes() const { return static_cast<int>(NodeList.size()); }

 private:
  friend void SetNodeList(TREE& Tree);
  double OwnLength = Unset;  // before the node is numbered, and once it has left its tree
  double* LengthAt = &OwnLength;
};

using NODESPAN = std::span<NODE* const>;

// The nodes of a tree in the order made, each of which stays where it was made. The first block
// holds as many as the tree is expected to have: a tree of 50,000 taxa then takes one call to the
// allocator for its 100,000 nodes, where blocks of a few nodes would take 20,000 to make and as
// many to free, and reading it took 47 ms against 51. The blocks of nodes added later, as a node of
// interest adds a tip to each tree of a sample, begin at a few nodes and double: as large as the
// tree, they took the peak of a chain on 5,000 trees of 100 taxa with a node of interest from 363
// to 546 MB.
class NODESTORE {
 public:
  NODESTORE() = default;
  explicit NODESTORE(size_t Expected) : First(std::max<size_t>(Expected, 1)) {}
  // A store moved from is empty.
  NODESTORE(NODESTORE&& Other) noexcept;
  NODESTORE& operator=(NODESTORE&& Other) noexcept;
  ~NODESTORE() = default;

  NODE& emplace_back();
  size_t size() const { return Count; }

  // Walks the blocks in turn.
  class ITERATOR {
   public:
    ITERATOR(NODESTORE* Store, size_t Block, size_t At) : Store(Store), Block(Block), At(At) {}
    NODE& operator*() const { return Store->Blocks[Block][At]; }
    ITERATOR& operator++() {
      if (++At == Store->BlockSize(Block)) {
        Block++;
        At = 0;
      }
      return *this;
    }
    bool operator==(const ITERATOR& Other) const = default;

   private:
    NODESTORE* Store;
    size_t Block;
    size_t At;  // in the block
  };
  ITERATOR begin() { return {this, 0, 0}; }
  ITERATOR end();

 private:
  static constexpr size_t Growth = 8;  // nodes in the block after the first

  // Block 0 holds First nodes, and block K after it Growth << (K - 1), from node BlockStart(K) on.
  size_t BlockSize(size_t Block) const { return Block == 0 ? First : Growth << (Block - 1); }
  size_t BlockStart(size_t Block) const {
    return Block == 0 ? 0 : First + Growth * ((size_t{1} << (Block - 1)) - 1);
  }

  // Storage for that many nodes, of which the first Made are made.
  class BLOCK {
   public:
    explicit BLOCK(size_t Capacity);
    BLOCK(BLOCK&& Other) noexcept;
    BLOCK& operator=(BLOCK&&) = delete;
    ~BLOCK();

    NODE& Make();
    NODE& operator[](size_t At) { return Nodes[At]; }

   private:
    NODE* Nodes;
    size_t Capacity;
    size_t Made = 0;
  };

  size_t First = 64;  // nodes
  std::vector<BLOCK> Blocks;
  size_t Count = 0;
};

struct TREE {
  NODESTORE Nodes;              // owns every node ever added, so that pointers survive edits
  std::vector<NODE*> NodeList;  // pre-order, root first
  std::vector<NODE*> Tips;      // left to right
  NODE* Root = nullptr;

  // By NODE::ID, each node's NODE::Length. An evaluation reads every length on every pass: on a
  // tree of 50,000 taxa, reading them from the nodes themselves, which lie spread over megabytes,
  // made a chain's iteration a tenth slower.
  std::vector<double> Lengths;

  std::vector<NODE*> PNodes;  // the parallel points: disjoint subtrees of about equal size

  std::unique_ptr<CONVAR> ConVars;  // only while a least-squares model uses this tree
  std::vector<double> OldDepths;    // by NODE::ID, the work of a transform of the depths

  // By NODE::ID, the first branch in NodeList of exactly the same length, whose transition
  // matrices serve both. MatchedLengths has the bits of each length as last matched or evaluated;
  // an evaluation that finds one moved sets LengthsMoved, and the next matches anew.
  std::vector<int> SameLengthAs;
  std::vector<int> Copies;  // the branches whose SameLengthAs is another, in the order of NodeList
  // By NODE::ID, the row of a branch's own matrices: the first branches of each length take the
  // first rows, in order, and the others the rows after them, which stay unwritten while each keeps
  // the length of its first. Rows of all the branches in the order of their nodes left a fifth of
  // the pages of a tree of 50,000 taxa holding nothing, each a fault when it was first written.
  std::vector<int> OwnRow;
  // By NODE::ID, the row of the matrices that the last evaluation left for the branch: those of
  // SameLengthAs, or where the lengths have parted since they were matched its own.
  std::vector<int> MatrixOf;
  std::vector<std::uint64_t> MatchedLengths;
  bool LengthsMoved = false;

  int NoNodes() const { return static_cast<int>(NodeList.size()); }
  int NoContrast() const { return Root->NoTaxa - 1; }

  NODESPAN SubTree(const NODE& Node) const {
    return NODESPAN(NodeList).subspan(Node.ID, Node.NoBelow + 1);
  }
  NODESPAN Below(const NODE& Node) const { return SubTree(Node).subspan(1); }
  NODESPAN TipsBelow(const NODE& Node) const {
    return NODESPAN(Tips).subspan(Node.FirstTip, Node.NoTaxa);
  }
  NODESPAN Branches() const { return Below(*Root); }  // every node but the root
};

// For a range-based loop that meets children before their parents.
struct Reversed {
  explicit Reversed(NODESPAN PreOrder) : Nodes(PreOrder) {}
  auto begin() const { return Nodes.rbegin(); }
  auto end() const { return Nodes.rend(); }

  NODESPAN Nodes;
};

// A new last child of Ans, or without Ans the root. SetNodeList must follow the last addition.
NODE& AddNode(TREE& Tree, NODE* Ans);

// Lists and numbers the nodes anew, after any change to the tree's shape.
void SetNodeList(TREE& Tree);

}  // namespace cladovex
