// The sample of trees that an analysis runs on, with its taxa and their data.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/contrast.h"
#include "records/convar.h"
#include "records/pruning.h"
#include "records/taxa.h"
#include "records/tree.h"

namespace cladovex {

// A token of the data file, and where it stands.
struct DATATOKEN {
  std::string Taxa;  // the taxon's name
  int Site = 0;      // counted from 0
  std::string Token;
};

struct TREES {
  std::vector<std::unique_ptr<TAXA>> Taxa;  // in the order of the translate table
  std::vector<TREE> Tree;
  std::vector<std::string> RemovedTaxa;
  int MaxNodes = 0;  // of the largest tree as loaded

  int NoOfSites = 0;
  std::string SymbolList;  // the observed states
  int NoOfStates = 0;      // as many, until the preparation doubles them for hidden states
  // The first token, taxa and sites in order, that is neither a number nor a missing or estimated
  // value. The continuous models need every token to be one.
  std::optional<DATATOKEN> NonNumber;

  // Set by the preparation: the values that a chain estimates, and the working storage of the
  // model's family. That holds the results of the last evaluation, whichever tree it was on.
  std::vector<ESTVALUE> EstValues;
  std::vector<int> EstDataSites;  // their sites ascending, the dependent value last
  std::vector<NODE*> ValidNodes;  // variable rates: the nodes with a length other than 0
  PRUNING Pruning;
  TEMPCONVARS TempConVars;
  CONTRAST Contrast;

  int NoOfTaxa() const { return static_cast<int>(Taxa.size()); }
  int NoOfTrees() const { return static_cast<int>(Tree.size()); }
  bool ValidCData() const { return !NonNumber; }
};

// The first taxon with that translate number or name, if there is one.
TAXA* GetTaxaFromID(const TREES& Trees, int No);
TAXA* GetTaxaFromName(const TREES& Trees, std::string_view Name);

// Must follow any change to the list of taxa.
void SetTaxaIndex(TREES& Trees);

// The values to estimate in the one order in which they are held and printed: taxon by taxon, its
// sites ascending, then its dependent value.
std::vector<ESTVALUE> ListEstData(const TREES& Trees);

// Sets EstValues and EstDataSites.
void InitEstData(TREES& Trees);

// Whether any value is to be estimated.
bool EstData(const TREES& Trees);

}  // namespace cladovex
