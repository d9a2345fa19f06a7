/*
 * Writes made-up discrete data, one line of taxon name and symbol per taxon. One way deals the
 * states out in turn by taxon index, for one number of states or for each that has a symbol. The
 * other walks down a subtree, draws each node's state from its parent's state and the branch's
 * transition matrix, and writes the tips it meets.
 */
#include "likelihood/extras/SimData.h"

#include <string_view>
#include <vector>

#include "foundation/errors.h"
#include "foundation/format.h"
#include "likelihood/extras/discretetools.h"

namespace cladovex {
namespace {

constexpr std::string_view SYMBOLS =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

void WriteDataLine(OUTFILE& Out, const TAXA& Taxa, char Symbol) {
  Out.Print("%s\t%c\n", Taxa.Name.c_str(), Symbol);
}

}  // namespace

OUTFILE OpenRandSimOutFile(int NoOfStates) {
  return OpenWrite(Format("RandNOS-%03d.txt", NoOfStates));
}

OUTFILE OpenSimOutFile(const std::string& Name) { return OpenWrite(Name + ".sim.txt"); }

void BuildStateDS(int NoOfStates, const TREES& Trees) {
  OUTFILE File = OpenRandSimOutFile(NoOfStates);
  // With 3 states, the taxa of index 0 to 4 get the symbols 0, 1, 2, 0 and 1.
  for (const auto& Taxa : Trees.Taxa)
    WriteDataLine(File, *Taxa, SYMBOLS.at(Taxa->Index % NoOfStates));
  File.Close();
}

void BuildAllSateDS(const TREES& Trees) {
  for (int NoOfStates = 2; NoOfStates <= std::ssize(SYMBOLS); NoOfStates++)
    BuildStateDS(NoOfStates, Trees);
  throw Finished();
}

int GetRootRates(const TREES& Trees, RANDSTATES& RS) { return RandIntRange(RS, Trees.NoOfStates); }

int EndState(std::span<const double> Chances, RANDSTATES& RS) {
  const double Draw = RandDouble(RS);
  const int Last = static_cast<int>(Chances.size()) - 1;
  double Before = 0;
  for (int State = 0; State < Last; Before += Chances[State++])
    if (Draw > Before && Draw <= Before + Chances[State]) return State;
  return Last;
}

void RecSimData(int From, const TREES& Trees, const TREE& Tree, const NODE& Top, RANDSTATES& RS,
                OUTFILE& Out) {
  const SITE& Site = Trees.Pruning.Sites.front();
  const MATRICES PMatrix = LastPMatrices(Trees, 0, Tree);
  const size_t N = Site.NoOfStates;

  // Filling every entry with From gives Top's parent that state, although the walk does not visit
  // it.
  std::vector<int> States(Tree.NoNodes(), From);
  for (const NODE* Node : Tree.SubTree(Top)) {
    if (Node == Tree.Root) continue;
    // The parent's state picks the row: with N = 4 and state 2, it starts at entry 8. Parents must
    // therefore come before their children in the walk.
    States[Node->ID] = EndState(PMatrix[Node->ID].subspan(States[Node->Ans->ID] * N, N), RS);
    if (Node->Tip()) WriteDataLine(Out, *Node->Taxa, Site.Symbol(States[Node->ID]));
  }
}

}  // namespace cladovex
