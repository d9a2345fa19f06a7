/*
 * Makes random samples of any size from a seeded generator. RandomSample first draws the trees,
 * each by joining two random clades until one is left, and then the data taxon by taxon. Both use
 * the same generator, so the number of trees also changes the data.
 */
#include "support/simulate.h"

#include <utility>

#include "foundation/RandLib.h"
#include "foundation/format.h"
#include "support/fixtures.h"

namespace cladovex {
namespace {

std::string RandomTree(int NoOfTaxa, RANDSTATES& RS) {
  std::vector<std::string> Clades;
  for (int No = 1; No <= NoOfTaxa; No++) Clades.push_back(std::to_string(No));
  // Moves a random clade to the end, removes it and returns it with a branch length, as in
  // "3:0.150000".
  const auto TakeBranch = [&] {
    std::swap(Clades[RandIntRange(RS, Clades.size())], Clades.back());
    const std::string Clade = std::move(Clades.back());
    Clades.pop_back();
    return Clade + Format(":%f", RandUniDouble(RS, 0.02, 0.2));
  };
  while (Clades.size() > 1) {
    // Two declarators fix the order of the draws; as arguments of one call they could run in
    // either order.
    const std::string Left = TakeBranch(), Right = TakeBranch();
    Clades.push_back(Format("(%s,%s)", Left.c_str(), Right.c_str()));
  }
  return Clades.front();
}

}  // namespace

SAMPLE RandomSample(int NoOfTaxa, int NoOfSites, const std::string& Symbols, int NoOfTrees) {
  // Only the number of taxa sets the seed, so samples of equal size start with the same tree,
  // whatever their sites or symbols.
  RANDSTATES RS = CreateSeededRandStates(NoOfTaxa);
  SAMPLE Sample;
  for (int Tree = 0; Tree < NoOfTrees; Tree++)
    Sample.TreeStrings.push_back(RandomTree(NoOfTaxa, RS));
  for (int No = 1; No <= NoOfTaxa; No++) {
    Sample.Data += TaxonName(No);
    for (int Site = 0; Site < NoOfSites; Site++)
      Sample.Data += Symbols.empty() ? Format(" %f", RandNormal(RS, 0, 1))
                                     : Format(" %c", Symbols[RandIntRange(RS, Symbols.size())]);
    Sample.Data += '\n';
  }
  return Sample;
}

}  // namespace cladovex
