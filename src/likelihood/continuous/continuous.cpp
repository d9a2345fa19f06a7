/*
 * Sets up the continuous models once and refreshes their data for each state. InitContinus fixes
 * the number of sites and the working arrays, and under MCMC prepares every tree. LHRandWalk then
 * calls SetStateData before it copies the taxa's values into Z, so whatever is written here
 * reaches the likelihood through the TAXA records.
 */
#include "likelihood/continuous/continuous.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/errors.h"
#include "foundation/randdists.h"
#include "input/treeedit.h"
#include "input/vardata.h"
#include "likelihood/continuous/ckappa.h"
#include "likelihood/depths.h"

namespace cladovex {
namespace {

// The first column becomes the dependent value, and the others the sites.
void RemoveDependantData(TREES& Trees) {
  // Erasing the front moves every later site down by one: three columns leave a dependent value
  // and sites 0 and 1. A second call would take a predictor as the dependent value.
  for (const auto& Taxa : Trees.Taxa) {
    Taxa->Dependant = Taxa->ConData.front();
    Taxa->EstDepData = Taxa->EstDataP.front();
    Taxa->ConData.erase(Taxa->ConData.begin());
    Taxa->EstDataP.erase(Taxa->EstDataP.begin());
  }
  Trees.NoOfSites--;
}

void AllocTempConVars(const OPTIONS& Opt, TREES& Trees) {
  const int N = Trees.NoOfTaxa();
  const int Traits = NoOfModelledTraits(Opt, Trees);
  TEMPCONVARS& Temp = Trees.TempConVars;
  // Paths and V.Values are indexed by node ID, so they need room for the largest tree and the
  // reconstructed nodes.
  Temp.Paths.resize(Trees.MaxNodes + Opt.RecNodes.size());
  Temp.V.Values.resize(Temp.Paths.size());
  Temp.V.Diagonal.resize(N);
  Temp.Z = Temp.ZW = MATRIX(Traits, N);
  // A random walk fits no design, so the arrays below keep their empty state.
  if (Opt.Model == MODEL_CON_RANDWALK) return;

  const int Slopes = Opt.Model == MODEL_CON_REGRESSION ? Trees.NoOfSites : 1;
  // One row per coefficient, the intercept's first if there is one: a regression on 3 sites has P
  // = 4, or 3 with AlphaZero.
  const int P = Opt.AlphaZero ? Slopes : Slopes + 1;
  Temp.XT = Temp.XW = MATRIX(P, N);
  Temp.XVX = Temp.InvXVX = MATRIX(P, P);
  Temp.Coefficients = Temp.XMeans = std::vector<double>(P);
}

// The first site becomes the number of nodes between the root and the tip, and with NodeBLData the
// second becomes the length of that path. Branches of length 0 stand for polytomies and do not
// count. The lengths are those before any transform, since data must not depend on a parameter.
void SetTreeAsData(const OPTIONS& Opt, TREES& Trees, const TREE& Tree) {
  std::vector<PATH>& Paths = Trees.TempConVars.Paths;
  for (const NODE* Node : Tree.Branches()) {
    // The parent's entry is read here, so Branches() must give a parent before its children.
    const PATH& Above = Paths[Node->Ans->ID];
    const PATH& Path = Paths[Node->ID] = {Above.Branches + (Node->UserLength != 0),
                                          Above.Length + Node->UserLength};
    if (!Node->Tip()) continue;
    // Branch lengths 0.2, 0 and 0.5 down to a tip count as 2 branches, hence 1 node between, and a
    // path of 0.7.
    Node->Taxa->ConData[0] = Path.Branches - 1;
    if (Opt.NodeBLData) Node->Taxa->ConData[1] = Path.Length;
  }
}

void SetEstData(TREES& Trees, const RATES& Rates) {
  // Estimates are matched to EstValues by position alone, so EstData must hold one for each entry,
  // in the same order.
  auto Estimate = Rates.EstData.begin();
  for (const auto& [Taxa, Site] : Trees.EstValues)
    (Site == ESTVALUE::DependantSite ? Taxa->Dependant : Taxa->ConData[Site]) = *Estimate++;
}

}  // namespace

void InitContinus(const OPTIONS& Opt, TREES& Trees) {
  CheckZeroTaxaBL(Trees);
  const bool Regression = Opt.Model == MODEL_CON_REGRESSION;
  // Comes before AllocTempConVars, which takes the number of slopes from the reduced NoOfSites.
  if (Regression) RemoveDependantData(Trees);
  AddRecNodes(Trees, Opt.RecNodes, Regression);
  if (Opt.Analysis == ANALYSIS_ML && EstData(Trees))
    throw Fatal("Missing Data can only be estimated under MCMC.\n");

  AllocTempConVars(Opt, Trees);
  if (Opt.Analysis == ANALYSIS_MCMC)
    for (int TreeNo = 0; TreeNo < Trees.NoOfTrees(); TreeNo++) InitContinusTree(Opt, Trees, TreeNo);
}

void InitContinusTree(const OPTIONS& Opt, TREES& Trees, int TreeNo) {
  const int N = Trees.NoOfTaxa();
  TREE& Tree = Trees.Tree[TreeNo];
  Tree.ConVars = std::make_unique<CONVAR>();

  // Sets the depths that CalcPVarCoVar reads, so it has to come first.
  SetKappaDepths(Tree, Opt.FixKappa);
  if (EstData(Trees)) {
    MATRIX V(N, N);
    CalcPVarCoVar(Tree, V);
    Tree.ConVars->MultiVarParam = setgmn(std::vector<double>(N), std::move(V));
  }
}

int NoOfModelledTraits(const OPTIONS& Opt, const TREES& Trees) {
  return Opt.Model == MODEL_CON_REGRESSION ? 1 : Trees.NoOfSites;
}

// The order decides which value stays when two sources share a site: the alternative data set,
// written last, replaces anything the earlier steps put into site 0.
void SetStateData(const OPTIONS& Opt, TREES& Trees, const RATES& Rates) {
  if (Opt.NodeData || Opt.NodeBLData) SetTreeAsData(Opt, Trees, Trees.Tree[Rates.TreeNo]);
  SetEstData(Trees, Rates);
  if (Opt.UseVarData) SetVarData(Trees, Opt.VarData, Rates.VarDataSite);
}

}  // namespace cladovex
