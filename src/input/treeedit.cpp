#include "input/treeedit.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unordered_set>
#include <utility>

#include "foundation/errors.h"
#include "input/treepasser.h"
#include "input/trees.h"
#include "records/walks.h"

namespace cladovex {
namespace {

constexpr int SavedDecimals = 10;

// Takes nodes out of a tree in constant time each, however many children their parents have, by
// leaving the lists of children as they are until Finish.
class UNLINKER {
 public:
  explicit UNLINKER(TREE& Edited) : Tree(Edited), Links(Edited.NoNodes()) {
    for (const NODE* Node : Tree.Branches()) Link(*Node);
  }

  void Unlink(const NODE& Node) {
    Links[Node.ID].Gone = true;
    if (Node.Ans == nullptr) return;
    Links[Node.Ans->ID].NoChildren--;
    Links[Node.Ans->ID].ChildIDs ^= Node.ID;
  }

  // A clade with fewer than two children goes, and an only child takes its place.
  void ReSetOrphanNode(const NODE& Node) {
    const LINKS& Own = Links[Node.ID];
    if (Node.Tip() || Own.NoChildren > 1) return;
    Unlink(Node);
    if (Own.NoChildren == 0) return;

    NODE& Child = *Tree.NodeList[Own.ChildIDs];
    Child.Ans = Node.Ans;
    if (Child.Ans == nullptr) {
      Tree.Root = &Child;
    } else {
      Child.Length() += Node.Length();
      Link(Child);
    }
  }

  // The old pre-order still holds among the nodes that are left, so it orders their children.
  void Finish() {
    for (NODE* Node : Tree.NodeList) {
      Node->NodeList.clear();
      if (!Links[Node->ID].Gone && Node->Ans != nullptr) Node->Ans->NodeList.push_back(Node);
    }
    SetNodeList(Tree);
  }

 private:
  struct LINKS {
    int NoChildren = 0;
    int ChildIDs = 0;  // their exclusive or, which names the child when only one is left
    bool Gone = false;
  };

  void Link(const NODE& Node) {
    Links[Node.Ans->ID].NoChildren++;
    Links[Node.Ans->ID].ChildIDs ^= Node.ID;
  }

  TREE& Tree;
  std::vector<LINKS> Links;  // by NODE::ID
};

// The largest number up to the count of the taxa that none of them has. It is never negative.
int GetFreeTaxaNo(const TREES& Trees) {
  std::unordered_set<int> Taken;
  for (const auto& Taxa : Trees.Taxa) Taken.insert(Taxa->No);
  int No = Trees.NoOfTaxa();
  while (Taken.contains(No)) No--;
  return No;
}

TAXA& AddNewConTaxa(TREES& Trees, const std::string& Name, bool HasDependant) {
  auto Taxa = std::make_unique<TAXA>();
  Taxa->No = GetFreeTaxaNo(Trees);
  Taxa->Name = Name;
  Taxa->ConData.assign(Trees.NoOfSites, 0);
  Taxa->EstDataP.assign(Trees.NoOfSites, true);
  Taxa->EstDepData = HasDependant;
  return *Trees.Taxa.emplace_back(std::move(Taxa));
}

void AddNewRecNode(TREES& Trees, const RECNODE& RecNode, TAXA& Taxa) {
  for (int TreeNo = 0; TreeNo < Trees.NoOfTrees(); TreeNo++) {
    NODE* Clade = RecNode.TreeNode[TreeNo];
    if (Clade == nullptr)
      throw Fatal("Node %s is not in tree %d. This model needs it in every tree: use addmrca.\n",
                  RecNode.Name.c_str(), TreeNo + 1);

    NODE& Tip = AddNode(Trees.Tree[TreeNo], Clade);
    Tip.Taxa = &Taxa;
    Tip.Length() = Tip.UserLength = MinBL;
  }
}

}  // namespace

void RemoveTips(TREE& Tree, NODESPAN Tips) {
  if (Tips.empty()) return;
  UNLINKER Unlinker(Tree);

  // Clades that had one child from the start go with the first tip. From then on, a removal can
  // only leave the tip's own parent with one child.
  Unlinker.Unlink(*Tips.front());
  for (const NODE* Node : Reversed(Tree.NodeList)) Unlinker.ReSetOrphanNode(*Node);
  for (const NODE* Tip : Tips.subspan(1)) {
    Unlinker.Unlink(*Tip);
    Unlinker.ReSetOrphanNode(*Tip->Ans);
  }
  Unlinker.Finish();
}

bool RemoveTaxa(TREES& Trees, std::span<const TAXA* const> Taxa) {
  std::vector<int> Turn(Trees.NoOfTaxa(), Unset);  // by TAXA::Index: when the taxon is removed
  int NoRemoved = 0;
  for (const TAXA* Next : Taxa) {
    if (Trees.NoOfTaxa() - NoRemoved <= 2) {
      std::printf("There must be two or more taxa in a tree\n");
      break;
    }
    if (Turn[Next->Index] != Unset) {
      std::printf("Could not find taxa %s for deleting\n", Next->Name.c_str());
      break;
    }
    Turn[Next->Index] = NoRemoved++;
    Trees.RemovedTaxa.push_back(Next->Name);
  }

  const auto TurnOf = [&](const NODE* Tip) { return Turn[Tip->Taxa->Index]; };
  for (TREE& Tree : Trees.Tree) {
    std::vector<NODE*> Tips;
    for (NODE* Tip : Tree.Tips)
      if (TurnOf(Tip) != Unset) Tips.push_back(Tip);
    std::ranges::stable_sort(Tips, {}, TurnOf);
    RemoveTips(Tree, Tips);
  }

  std::erase_if(Trees.Taxa, [&](const auto& Entry) { return Turn[Entry->Index] != Unset; });
  SetTaxaIndex(Trees);
  return NoRemoved == std::ssize(Taxa);
}

void AddRecNodes(TREES& Trees, std::span<const RECNODE> RecNodes, bool HasDependant) {
  for (const RECNODE& RecNode : RecNodes)
    AddNewRecNode(Trees, RecNode, AddNewConTaxa(Trees, RecNode.Name, HasDependant));
  SetTaxaIndex(Trees);
  for (TREE& Tree : Trees.Tree) SetNodeList(Tree);
  SetTreesDistToRoot(Trees);
}

void MakeTreeUM(TREES& Trees, int TreeNo, std::optional<double> Height) {
  TREE& Tree = Trees.Tree[TreeNo];
  SetTreeDistToRoot(Tree);
  for (NODE* Node : Tree.Tips) {
    if (!Height) Height = Node->DistToRoot;
    Node->Length() += *Height - Node->DistToRoot;
    Node->DistToRoot = *Height;
    if (Node->Length() < 0)
      throw Fatal("Tree\t%d\tTip\t%s\tcannot be made into an ultrametric tree.\n", TreeNo,
                  Node->Taxa->Name.c_str());
  }
}

void MakeUM(TREES& Trees) {
  for (int TreeNo = 0; TreeNo < Trees.NoOfTrees(); TreeNo++)
    MakeTreeUM(Trees, TreeNo, std::nullopt);
}

void SetEvenRoot(TREES& Trees) {
  for (const TREE& Tree : Trees.Tree) {
    double Sum = 0;
    for (const NODE* Child : Tree.Root->NodeList) Sum += Child->Length();
    for (NODE* Child : Tree.Root->NodeList) Child->Length() = Sum / Tree.Root->NoNodes();
  }
}

NODE* GetNodeFromTID(const TREE& Tree, int TaxaNo) {
  const auto Found =
      std::ranges::find(Tree.Tips, TaxaNo, [](const NODE* Tip) { return Tip->Taxa->No; });
  return Found == Tree.Tips.end() ? nullptr : *Found;
}

void AddTaxaErr(TREES& Trees, const TAXA& Taxa, double Err) {
  for (const TREE& Tree : Trees.Tree) {
    NODE* Tip = GetNodeFromTID(Tree, Taxa.No);
    if (Tip == nullptr) throw Fatal("%s::%d cound not find taxa.\n", "trees", __LINE__);
    Tip->Length() += Err;
  }
}

void SaveTrees(const std::string& FileName, const TREES& Trees) {
  std::optional<OUTFILE> Out = OUTFILE::TryOpen(FileName);
  if (!Out) throw Fatal("Could not open file %s for writting\n", FileName.c_str());
  PrintNTreeHeadder(*Out, Trees.Taxa);
  for (int TreeNo = 0; TreeNo < Trees.NoOfTrees(); TreeNo++)
    Out->Print("\t\ttree No_%s = %s;\n", FormatTreeNo(TreeNo + 1, Trees.NoOfTrees()).c_str(),
               TreeString(Trees.Tree[TreeNo], SavedDecimals).c_str());
  Out->Print("end;\n");
  Out->Close();
}

}  // namespace cladovex
