/*
 * Turns the raw trees block of a Nexus file into the sample of trees that the models use.
 * LoadTrees reads the file, lets its checks end the run on unusable input, and then moves the raw
 * taxa and trees into a TREES without copying them. SetMinBL is a separate step that works in
 * place on a sample already loaded.
 */
#include "input/trees.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "foundation/errors.h"
#include "foundation/format.h"
#include "input/treepasser.h"
#include "records/walks.h"

namespace cladovex {
namespace {

constexpr int MaxMinBLWarnings = 5;

// Every taxon is one tip of every tree: a second tip would count its data twice.
void CheckTaxaTips(const NTREES& Raw) {
  for (int TreeNo = 0; TreeNo < Raw.NoOfTrees(); TreeNo++) {
    // Counted by TAXA::Index, which must therefore run from 0 to NoOfTaxa() - 1.
    std::vector<int> NoOfTips(Raw.NoOfTaxa());
    for (const NODE* Tip : Raw.Trees[TreeNo].Tree.Tips) NoOfTips[Tip->Taxa->Index]++;

    std::string Errors;
    for (const auto& Taxa : Raw.Taxa)
      if (NoOfTips[Taxa->Index] == 0)
        Errors +=
            Format("Error: Taxa %s is not present in tree %d\n", Taxa->Name.c_str(), TreeNo + 1);
    // Absent taxa are gathered first, so one message names all that this tree lacks. The text goes
    // through %s because a taxon name could itself hold a percent sign.
    if (!Errors.empty()) throw Fatal("%s", Errors.c_str());

    for (const auto& Taxa : Raw.Taxa)
      if (NoOfTips[Taxa->Index] > 1)
        throw Fatal("Error: Taxa %s has more than one tip in tree %d\n", Taxa->Name.c_str(),
                    TreeNo + 1);
  }
}

void CheckPresentBL(const NTREES& Raw) {
  for (int TreeNo = 0; TreeNo < Raw.NoOfTrees(); TreeNo++) {
    const TREE& Tree = Raw.Trees[TreeNo].Tree;
    for (const NODE* Node : Tree.Branches())
      if (!Node->HasLength())
        throw Fatal("Error: Node in tree %d does not have a valid branch length.\nTree:\t%s\n",
                    TreeNo, PrintNTree(Tree, *Node).c_str());
  }
}

TREES InitialTrees(NTREES Raw) {
  TREES Trees;
  // Moving the pointers leaves each TAXA at its address, so the tips' links to their taxa stay
  // valid.
  Trees.Taxa = std::move(Raw.Taxa);
  for (NTREE& Named : Raw.Trees) {
    TREE& Tree = Trees.Tree.emplace_back(std::move(Named.Tree));
    // A root without a length keeps the default of every node, which no sum over the nodes can
    // turn into NaN.
    if (!Tree.Root->HasLength()) Tree.Root->Length() = Unset;
    SetAsUserBranchLength(Tree);
    // The largest node count in the sample; AllocTempConVars sizes its arrays by node ID from it.
    Trees.MaxNodes = std::max(Trees.MaxNodes, Tree.NoNodes());
  }
  return Trees;
}

// NoBefore counts the branches raised earlier: 0 to 4 print the full warning, 5 prints the notice
// of suppression, and from 6 on nothing is printed.
void WarnOfShortBranch(int TreeNo, long long NoBefore) {
  if (NoBefore < MaxMinBLWarnings)
    std::printf("Tree %d has a Branch length less then %f.\nSetting branch length to %f\n", TreeNo,
                MinBL, MinBL);
  if (NoBefore == MaxMinBLWarnings)
    std::printf("5 or more branch length error have occurred. Suppressing warnings.\n");
}

}  // namespace

TREES LoadTrees(const std::string& FileName) {
  NTREES Raw = LoadNTrees(FileName);
  CheckTaxaTips(Raw);
  if (Raw.Trees.empty()) throw Fatal("Error: Cladovex requires one or more valid trees\n");
  CheckPresentBL(Raw);
  return InitialTrees(std::move(Raw));
}

void SetMinBL(TREES& Trees) {
  // Runs on from tree to tree, so the limit on warnings holds for the whole sample.
  long long NoRaised = 0;
  for (int TreeNo = 0; TreeNo < Trees.NoOfTrees(); TreeNo++)
    for (NODE* Node : Trees.Tree[TreeNo].Branches()) {
      // The test is strict: a branch of exactly MinBL stays as it is, and a second call raises
      // nothing.
      if (Node->Length() < MinBL) {
        WarnOfShortBranch(TreeNo, NoRaised++);
        Node->Length() = MinBL;
      }
    }
}

void PrintTreesInfo(OUTFILE& Out, const TREES& Trees, bool Continuous) {
  Out.Print("Tree Information\n");
  Out.Print("     Trees:                      %d\n", Trees.NoOfTrees());
  Out.Print("     Taxa:                       %d\n", Trees.NoOfTaxa());
  Out.Print("     Sites:                      %d\n", Trees.NoOfSites);
  if (!Continuous) Out.Print("     States:                     %d\n", Trees.NoOfStates);
}

}  // namespace cladovex
