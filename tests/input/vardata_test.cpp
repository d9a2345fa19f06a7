/*
 * Checks that LoadVarData reads rows of values under a header of taxon names, that SetVarData puts
 * one row into the taxa, and which files are refused.
 */
#include "input/vardata.h"

#include <gtest/gtest.h>

#include "support/fixtures.h"
#include "support/harness.h"

namespace cladovex {
namespace {

TREES ThreeTaxa() { return LoadFixture(3, {"((1:1,2:1):1,3:2)"}, "A 0 7\nB 0 8\nC 0 9\n"); }

TEST(VarData, RowsFollowTheOrderOfTheTaxa) {
  const SCRATCH Scratch;
  TREES Trees = ThreeTaxa();
  // Columns are put in the order of the taxa, so "2 3 1" under "B C A" becomes 1, 2, 3. The blank
  // line and the one with four values are skipped.
  const VARDATA VarData =
      LoadVarData(WriteText("sets", "B C A\r\n2 3 1\r\n\r\n9 9 9 9\r\n-5e-1 6 4"), Trees);
  EXPECT_EQ(VarData.Data, (std::vector<std::vector<double>>{{1, 2, 3}, {4, -0.5, 6}}));

  SetVarData(Trees, VarData, 1);
  // Row 1 replaces the first site only.
  EXPECT_EQ(Trees.Taxa[1]->ConData, (std::vector<double>{-0.5, 8}));
}

TEST(VarData, ADamagedFileEndsTheRun) {
  const SCRATCH Scratch;
  const TREES Trees = ThreeTaxa();
  // A row of the wrong width is no error until no row is left. Line numbers count the header.
  const std::pair<const char*, const char*> Cases[] = {
      {"", "Error Number of taxa in sets (0) does not match number of taxa in the trees (3)\n"},
      {"A C C\n1 2 3\n", "Error could not find matching coloum for taxa B\n"},
      {"A B C\n1 2\n", "Error sets has no line with a value for each taxon\n"},
      {"A B C\n1 2 3\n1 2,5 3\n", "Error 2,5 on line 3 of sets is not a number\n"},
      {"A B C\n1 nan 3\n", "Error nan on line 2 of sets is not a number\n"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(ErrorOf([&] { LoadVarData(WriteText("sets", Case.first), Trees); }), Case.second);
}

}  // namespace
}  // namespace cladovex
