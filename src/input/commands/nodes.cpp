/*
 * Builds records of the nodes of interest from a name and a list of taxa, with a state for
 * fossils, and keeps them in Opt.RecNodes, newest first. The three adding commands share
 * AddRecNode, which fills and checks a local record and inserts it last, so a refusal leaves the
 * list unchanged. A new name must differ from those present, which lets DelRecNode find its node
 * by name alone.
 */
#include "input/commands/nodes.h"

#include <algorithm>
#include <utility>

#include "foundation/format.h"
#include "foundation/genlib.h"
#include "input/commands/taxa.h"
#include "records/part.h"

namespace cladovex {
namespace {

constexpr int LeastTaxa = 2;

// A name and a state come before the taxa.
bool FossilNoPramOK(ARGS Args) { return Args.size() >= 2 + LeastTaxa; }

[[noreturn]] void RefuseWithUsage(RECNODE_TYPE Type) {
  // Refuse throws, so the second message is reached for fossils alone.
  if (Type != RECNODE_FOSSIL) Refuse("Command must supplie a name and two or more taxa numbers\n");
  Refuse(
      "Error: The fossil command take a node name, a state to fossilise in and a list of taxa "
      "that define the node of interest.\n");
}

std::vector<RECNODE>::iterator OptFindRecNode(OPTIONS& Opt, const std::string& Name) {
  return std::ranges::find(Opt.RecNodes, Name, &RECNODE::Name);
}

// An empty line parts the codes that allow one, two and three joint states.
std::string FossilCodeTable() {
  std::string Table = "Symbol     0,0   0,1   1,0   1,1\n";
  size_t NoAllowed = 1;
  for (const auto& [Code, States] : FOSSILCODES) {
    // std::exchange returns the previous row's size and stores this one's, so a line break is
    // written where the size changes. The start value of 1 keeps an empty line from coming before
    // the codes with one state.
    if (std::exchange(NoAllowed, States.size()) != States.size()) Table += '\n';
    Table += Format("%-11d", Code);
    // The digits 0 to 3 stand for the joint states in the order of the heading, from 0,0 to 1,1.
    for (const char State : {'0', '1', '2', '3'}) {
      Table += CountChar(States, State) > 0 ? 'X' : '-';
      Table += State == '3' ? "\n" : "     ";
    }
  }
  return Table;
}

int DesFossilSate(const std::string& Word) {
  const std::optional<int> Code = ParseInt(Word);
  if (!Code) Refuse("Could not convert %s to a valid Discrete state", Word.c_str());
  if (FindFossilCode(*Code) == nullptr)
    Refuse(
        "Unknown discrete fossilisation sate.\nKnown values are\n"
        "X\tLikilhood values unchanged\n-\tLikilhood set to zero\n\n%s",
        FossilCodeTable().c_str());
  return *Code;
}

int FossilState(const OPTIONS& Opt, const std::string& Word) {
  // A pair model takes a numeric code for a set of joint states; any other takes a symbol and
  // stores its position, so with the symbols "01" the word "1" gives 1.
  if (IsPairModel(Opt.Model)) return DesFossilSate(Word);
  const size_t Position = Opt.Trees->SymbolList.find(Word.front());
  if (Position == std::string::npos) Refuse("State %s is invalid\n", Word.c_str());
  return static_cast<int>(Position);
}

// A taxon given twice stays twice in the list; AddRecNode counts the distinct ones afterwards.
std::vector<const TAXA*> ValidTaxaList(const TREES& Trees, ARGS Words) {
  std::vector<const TAXA*> List;
  for (const std::string& Word : Words) {
    const TAXA* Taxa = GetTaxaFromNameNo(Trees, Word);
    if (Taxa == nullptr)
      Refuse("Could not convert %s to a valid taxa %s\n", Word.c_str(),
             IsValidInt(Word) ? "number" : "name");
    List.push_back(Taxa);
  }
  return List;
}

void AddRecNode(OPTIONS& Opt, RECNODE_TYPE Type, ARGS Args) {
  const bool Fossil = Type == RECNODE_FOSSIL;
  // That is at least three words for a node and four for a fossil, so the words indexed below
  // exist.
  if (Fossil ? !FossilNoPramOK(Args) : Args.size() < 1 + LeastTaxa) RefuseWithUsage(Type);
  if (OptFindRecNode(Opt, Args[0]) != Opt.RecNodes.end())
    Refuse("Node name %s is allready is use please chose another or delete the node\n",
           Args[0].c_str());

  RECNODE RecNode;
  RecNode.NodeType = Type;
  RecNode.Name = Args[0];
  if (Fossil) RecNode.FossilState = FossilState(Opt, Args[1]);
  RecNode.Taxa = ValidTaxaList(*Opt.Trees, Args.subspan(Fossil ? 2 : 1));

  // One taxon named twice would give a tip, which has no states to reconstruct or fix.
  if (CreatPart(RecNode.Taxa).NoTaxa() < LeastTaxa) RefuseWithUsage(Type);

  // Must come before the insertion, which moves the record away.
  SetRecNodes(RecNode, *Opt.Trees);
  Opt.RecNodes.insert(Opt.RecNodes.begin(), std::move(RecNode));
}

}  // namespace

void AddExactNode(OPTIONS& Opt, ARGS Args) { AddRecNode(Opt, RECNODE_NODE, Args); }

void AddMRCA(OPTIONS& Opt, ARGS Args) { AddRecNode(Opt, RECNODE_MRCA, Args); }

void AddFossil(OPTIONS& Opt, ARGS Args) { AddRecNode(Opt, RECNODE_FOSSIL, Args); }

void DelRecNode(OPTIONS& Opt, ARGS Args) {
  if (Args.size() != 1)
    Refuse("The del node command remove a node, it take the name of the node\n");
  const auto Found = OptFindRecNode(Opt, Args[0]);
  if (Found == Opt.RecNodes.end()) Refuse("Could not find node %s\n", Args[0].c_str());
  Opt.RecNodes.erase(Found);
}

}  // namespace cladovex
