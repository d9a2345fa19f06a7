#include "likelihood/discrete/partials.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "foundation/errors.h"
#include "input/data.h"
#include "likelihood/hooks.h"
#include "records/walks.h"

namespace cladovex {
namespace {

// Of the subtrees that threads sharing a site's rows take whole, each of at most a share of the
// nodes. More of them balance the threads better, but leave more steps above them to one thread.
// With one a thread, the 5,000-taxon chain ran on eight cores in 0.33 of its time on one; with two
// and four, in 0.28 and 0.29. At 50,000 taxa on eight cores, 100 iterations took 170, 173 and 161
// ms with two, four and eight: beyond one, the counts differed by less than the machine's noise,
// and four lies among them.
constexpr int SubtreesPerThread = 4;

void SetNodeTipData(SITE& Site, const TAXA& Taxa, std::string_view Token) {
  const bool Unknown = Token.find(UnknownState) != std::string_view::npos;
  std::array<int, MaxStates> States;
  size_t Allowed = 0;
  for (int State = 0; State < Site.NoOfStates; State++)
    if (Unknown || Token.find(Site.Symbol(State)) != std::string_view::npos)
      States[Allowed++] = State;
  Site.SetTipStates(Taxa.Index, std::span(States).first(Allowed));
}

SITE CreatSite(const OPTIONS& Opt, const TREES& Trees, int SiteNo) {
  SITE Site;
  Site.Symbols = Opt.NOSPerSite ? FindSiteSymbols(Trees, SiteNo) : Trees.SymbolList;
  // A site without any symbol is, like a constant one, certain under its one-state model.
  Site.NoOfStates =
      Opt.NOSPerSite ? std::max(1, static_cast<int>(Site.Symbols.size())) : Trees.NoOfStates;
  Site.TipStates.resize(Trees.NoOfTaxa());
  for (const auto& Taxa : Trees.Taxa) SetNodeTipData(Site, *Taxa, Taxa->DesDataChar[SiteNo]);
  return Site;
}

// With states per site, a fossil or an estimate can only use the symbols that its site has.
void CheckSiteSymbols(const OPTIONS& Opt, const TREES& Trees) {
  const std::vector<SITE>& Sites = Trees.Pruning.Sites;
  for (const RECNODE& RecNode : Opt.RecNodes) {
    if (RecNode.NodeType != RECNODE_FOSSIL) continue;
    const char Symbol = Trees.SymbolList[RecNode.FossilState];
    for (int Site = 0; Site < Trees.NoOfSites; Site++)
      if (Sites[Site].Symbols.find(Symbol) == std::string::npos)
        throw Fatal("fossil %s cannot be used with fitnospersite: site %d has no state %c.\n",
                    RecNode.Name.c_str(), Site + 1, Symbol);
  }
  for (const ESTVALUE& Value : ListEstData(Trees))
    if (Sites[Value.Site].Symbols.empty())
      throw Fatal("Site %d of %s cannot be estimated with fitnospersite: it has no state.\n",
                  Value.Site + 1, Value.Taxa->Name.c_str());
}

// The list has the newest first, so of two fossils on one node the older holds.
void SetFossiles(const OPTIONS& Opt) {
  for (const RECNODE& RecNode : Opt.RecNodes)
    if (RecNode.NodeType == RECNODE_FOSSIL)
      for (NODE* Node : RecNode.TreeNode) Node->FossilState = RecNode.FossilState;
}

// Where each of Threads stretches of the subtrees begins, each with about as many steps: a subtree
// goes to the thread in whose share of the steps its middle lies.
std::vector<int> Deal(std::span<const std::span<const STEP>> Subtrees, int Threads) {
  size_t Total = 0;
  for (const std::span<const STEP> Subtree : Subtrees) Total += Subtree.size();
  std::vector<int> First(Threads + 1, static_cast<int>(Subtrees.size()));
  First[0] = 0;
  const auto ShareEnd = [&](int Thread) { return 2 * Total * (Thread + 1); };  // times 2 Threads
  size_t Before = 0;
  for (int No = 0, Thread = 0; No < std::ssize(Subtrees); No++) {
    const size_t Middle = (2 * Before + Subtrees[No].size()) * Threads;  // times 2 Threads
    for (; Thread + 1 < Threads && Middle >= ShareEnd(Thread); Thread++) First[Thread + 1] = No;
    Before += Subtrees[No].size();
  }
  return First;
}

// The walk of a tree cut for Threads. Its subtrees are the largest of at most Most nodes, a share
// of the tree, listed in the order of the tree; each is the stretch of the walk that ends at its
// root's step. Above has the steps of the nodes larger than that, in the order of the walk.
PRUNING::CUT CutWalk(const TREE& Tree, std::span<const STEP> Walk, int Threads) {
  const int Most = std::max(1, Tree.NoNodes() / (SubtreesPerThread * Threads));
  const auto Small = [&](const NODE& Node) { return Node.NoBelow + 1 <= Most; };
  PRUNING::CUT Cut;
  for (size_t At = 0; At < Walk.size(); At++) {
    const NODE& Node = *Tree.NodeList[Walk[At].ID];
    if (!Small(Node)) {
      Cut.Above.push_back(Walk[At]);
    } else if (Node.Ans == nullptr || !Small(*Node.Ans)) {
      const size_t Steps = Node.NoBelow + 1 - Node.NoTaxa;
      Cut.Subtrees.push_back(Walk.subspan(At + 1 - Steps, Steps));
    }
  }
  std::ranges::reverse(Cut.Subtrees);
  Cut.First = Deal(Cut.Subtrees, Threads);
  return Cut;
}

// After the fossils, which make a node no plain step.
void SetWalks(TREES& Trees) {
  PRUNING& Work = Trees.Pruning;
  Work.Walks.clear();
  Work.Cuts.clear();
  for (int TreeNo = 0; TreeNo < Trees.NoOfTrees(); TreeNo++) {
    const TREE& Tree = Trees.Tree[TreeNo];
    const std::vector<int>& TipTaxa = Work.TipTaxa[TreeNo];
    const auto Branch = [&](const NODE* Child) { return BRANCH{Child->ID, TipTaxa[Child->ID]}; };
    std::vector<STEP>& Walk = Work.Walks.emplace_back();
    for (const NODE* Node : Reversed(Tree.NodeList)) {
      if (Node->Tip()) continue;
      STEP& Step = Walk.emplace_back();
      Step.ID = Node->ID;
      Step.Plain = Node->NodeList.size() == 2 && Node->FossilState == Unset;
      if (Step.Plain) Step.Children = {Branch(Node->NodeList[0]), Branch(Node->NodeList[1])};
    }
    if (!Work.ShareSites) Work.Cuts.push_back(CutWalk(Tree, Walk, Work.Team.Size()));
  }
}

// Count arrays, each made where it is kept: copies of one made beforehand had every page of the
// large ones written twice, which on a tree of 50,000 taxa took 9 ms.
template <class ARRAY>
std::vector<ARRAY> EachMade(size_t Count, const auto&... Size) {
  std::vector<ARRAY> Arrays;
  Arrays.reserve(Count);
  for (size_t No = 0; No < Count; No++) Arrays.emplace_back(Size...);
  return Arrays;
}

void AllocLHInfo(const OPTIONS& Opt, TREES& Trees) {
  PRUNING& Work = Trees.Pruning;
  const int NoCats = Opt.UseGamma ? Opt.GammaCats : 1;
  double Products = 0;
  for (SITE& Site : Work.Sites) {
    const int N = Site.NoOfStates;
    const auto Set = std::ranges::find(Work.PMatrix, N, &PSET::NoOfStates);
    Site.PSet = static_cast<int>(Set - Work.PMatrix.begin());
    if (Set == Work.PMatrix.end())
      Work.PMatrix.push_back({N, EachMade<LINEDROWS<double>>(NoCats, Trees.MaxNodes, N * N)});
    Products += static_cast<double>(NoCats) * Trees.MaxNodes * N * N;
  }

  constexpr double NanosecondsPerProduct = 20;
  Work.Team = TEAM(Products * NanosecondsPerProduct, Opt.Cores);
  Work.ShareSites = Trees.NoOfSites >= Work.Team.Size();
  Work.SiteShares = SHARES(Work.Team.Size());

  const int NoModels = Opt.Model == MODEL_DISC_HETERO ? HETERO::NoModels : 1;
  Work.InvInfo.assign(NoModels, INVINFO(Trees.NoOfStates, Work.Team.Size()));

  const size_t Width = Trees.NoOfStates, Rows = Work.ShareSites ? Work.Team.Size() : 1;
  Work.QuadPartial = EachMade<LINED<QUAD>>(Rows, Trees.MaxNodes * Width);
  Work.Scales = EachMade<LINED<int>>(Rows, Trees.MaxNodes);
  Work.Apart = EachMade<LINED<int>>(Rows, Trees.MaxNodes * Width);
  Work.DoublePartial = EachMade<LINED<DOUBLEDOUBLE>>(Rows, Trees.MaxNodes * Width);
  Work.Reported.resize((1 + Opt.RecNodes.size()) * Trees.NoOfSites * Width);
  for (const TREE& Tree : Trees.Tree) {
    std::vector<int>& Taxa = Work.TipTaxa.emplace_back(Tree.NoNodes(), Unset);
    for (const NODE* Tip : Tree.Tips) Taxa[Tip->ID] = Tip->Taxa->Index;
  }
  Work.ReportedScales.resize((1 + Opt.RecNodes.size()) * Trees.NoOfSites);
  Work.SiteLh.resize(Trees.NoOfSites);
}

}  // namespace

void InitDiscrete(OPTIONS& Opt, TREES& Trees) {
  if (Opt.UseCovarion || Opt.Model == MODEL_DISC_COVARION) Trees.NoOfStates *= 2;

  if (Opt.FixKappa != Unset) {
    for (TREE& Tree : Trees.Tree) TreeBLToPower(Tree, Opt.FixKappa);
    Opt.UseKappa = false;
    Opt.FixKappa = Unset;
  }

  for (int Site = 0; Site < Trees.NoOfSites; Site++)
    Trees.Pruning.Sites.push_back(CreatSite(Opt, Trees, Site));
  if (Opt.NOSPerSite) CheckSiteSymbols(Opt, Trees);
  AllocLHInfo(Opt, Trees);
  SetFossiles(Opt);
  SetWalks(Trees);
  InitTreeBigLh(Opt, Trees);
}

void SetDiscEstData(const OPTIONS& Opt, TREES& Trees, const RATES& Rates) {
  auto Estimate = Rates.EstDescData.begin();
  for (const ESTVALUE& Value : Trees.EstValues) {
    const std::string_view Symbol = EstSymbols(Opt, Trees, Value).substr(*Estimate++, 1);
    if (IsPairModel(Opt.Model)) {
      std::string& Pair = Value.Taxa->RealData;
      Pair[Value.Site] = Symbol.front();
      SetNodeTipData(Trees.Pruning.Sites.front(), *Value.Taxa, JointStates(Pair[0], Pair[1]));
    } else {
      SetNodeTipData(Trees.Pruning.Sites[Value.Site], *Value.Taxa, Symbol);
    }
  }
}

std::string_view EstSymbols(const OPTIONS& Opt, const TREES& Trees, const ESTVALUE& Value) {
  if (IsPairModel(Opt.Model)) return "01";
  return Trees.Pruning.Sites[Value.Site].Symbols;
}

std::string_view FossilSymbols(const OPTIONS& Opt, const TREES& Trees, int FossilState) {
  if (IsPairModel(Opt.Model)) return FindFossilCode(FossilState)->States;
  return std::string_view(Trees.SymbolList).substr(FossilState, 1);
}

}  // namespace cladovex
