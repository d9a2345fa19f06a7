/*
 * Finds taxa by number or name, and works out which values are to be estimated. InitEstData keeps
 * the list that ListEstData makes from the flags of the taxa, and draws the distinct sites from
 * it, so it has to run again once flags or taxa change.
 */
#include "records/trees.h"

#include <algorithm>
#include <set>

namespace cladovex {

TAXA* GetTaxaFromID(const TREES& Trees, int No) {
  const auto Found = std::ranges::find(Trees.Taxa, No, &TAXA::No);
  return Found == Trees.Taxa.end() ? nullptr : Found->get();
}

TAXA* GetTaxaFromName(const TREES& Trees, std::string_view Name) {
  const auto Found = std::ranges::find(Trees.Taxa, Name, &TAXA::Name);
  return Found == Trees.Taxa.end() ? nullptr : Found->get();
}

void SetTaxaIndex(TREES& Trees) {
  for (int Index = 0; Index < Trees.NoOfTaxa(); Index++) Trees.Taxa[Index]->Index = Index;
}

std::vector<ESTVALUE> ListEstData(const TREES& Trees) {
  std::vector<ESTVALUE> Values;
  for (const auto& Taxa : Trees.Taxa) {
    for (int Site = 0; Site < std::ssize(Taxa->EstDataP); Site++)
      if (Taxa->EstDataP[Site]) Values.push_back({Taxa.get(), Site});
    if (Taxa->EstDepData) Values.push_back({Taxa.get(), ESTVALUE::DependantSite});
  }
  return Values;
}

void InitEstData(TREES& Trees) {
  Trees.EstValues = ListEstData(Trees);
  std::set<int> Sites;
  for (const ESTVALUE& Value : Trees.EstValues) Sites.insert(Value.Site);
  // DependantSite is -1 and would sort first, so it is taken out and put back at the end: sites 2,
  // -1, 0 and 2 become 0, 2, -1.
  const bool Dependant = Sites.erase(ESTVALUE::DependantSite) > 0;
  Trees.EstDataSites.assign(Sites.begin(), Sites.end());
  if (Dependant) Trees.EstDataSites.push_back(ESTVALUE::DependantSite);
}

bool EstData(const TREES& Trees) { return std::ranges::any_of(Trees.Taxa, &TAXA::EstData); }

}  // namespace cladovex
