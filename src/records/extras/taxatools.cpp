/*
 * Translates between a taxon's name, its number and its position in Trees.Taxa, and prints taxa
 * with their data. The look-ups differ in how they report a miss: GetTaxaPos returns Unset,
 * GetTName an empty optional, and TaxaNoToIndex throws.
 */
#include "records/extras/taxatools.h"

#include <algorithm>
#include <cstdio>

#include "foundation/errors.h"

namespace cladovex {
namespace {

void PrintNameAndSites(const TAXA& Taxa, int NoOfSites, bool Continuous) {
  std::printf("%s\t", Taxa.Name.c_str());
  // The data vector that is read must have an entry for each site, and Continuous must match the
  // kind of data loaded.
  for (int Site = 0; Site < NoOfSites; Site++) {
    if (Continuous)
      std::printf("%f\t", Taxa.ConData[Site]);
    else
      std::printf("%s\t", Taxa.DesDataChar[Site].c_str());
  }
}

}  // namespace

bool TaxaInList(std::string_view Name, std::span<const std::string> List) {
  return std::ranges::find(List, Name) != List.end();
}

int GetTaxaPos(const TREES& Trees, std::string_view Name) {
  const TAXA* Taxa = GetTaxaFromName(Trees, Name);
  return Taxa == nullptr ? Unset : Taxa->Index;
}

std::optional<std::string> GetTName(const TREES& Trees, int TaxaNo) {
  const TAXA* Taxa = GetTaxaFromID(Trees, TaxaNo);
  if (Taxa == nullptr) return std::nullopt;
  return Taxa->Name;
}

// Index is not checked, so it must be a valid position.
int TaxaIndexToNo(const TREES& Trees, int Index) { return Trees.Taxa[Index]->No; }

int TaxaNoToIndex(const TREES& Trees, int TaxaNo) {
  const TAXA* Taxa = GetTaxaFromID(Trees, TaxaNo);
  if (Taxa == nullptr) throw Fatal("%s::%d Taxa No %d not valid.\n", "trees", __LINE__, TaxaNo);
  return Taxa->Index;
}

void PrintTaxaData(const TREES& Trees, bool Continuous) {
  for (const auto& Taxa : Trees.Taxa) {
    PrintNameAndSites(*Taxa, Trees.NoOfSites, Continuous);
    std::printf("\n");
  }
}

void PrintDataCon(const TREES& Trees, MODEL Model) {
  for (const auto& Taxa : Trees.Taxa) {
    PrintNameAndSites(*Taxa, Trees.NoOfSites, true);
    // The bar sets the dependent value apart from the sites, which do not include it.
    if (Model == MODEL_CON_REGRESSION) std::printf("|\t%f", Taxa->Dependant);
    std::printf("\n");
  }
}

}  // namespace cladovex
