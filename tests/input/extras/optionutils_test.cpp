/*
 * Lookups by exact, case-sensitive name, the listing of tips below a node and the parsing of a
 * precision are checked on one small tree and two strings.
 */
#include "input/extras/optionutils.h"

#include <gtest/gtest.h>

#include "support/fixtures.h"
#include "support/harness.h"

namespace cladovex {
namespace {

TEST(OptionUtils, FindTaxaByNameAndByNode) {
  const TREES Trees = LoadFixture(4, {"(1:1,((4:1,2:1):1,3:1):1)"});
  EXPECT_EQ(GetTaxaNoFormName(Trees, "C"), 3);
  // C has the number 3 in the tree file but the position 2 in the list of taxa.
  EXPECT_EQ(GetVarDataTaxaPos(Trees, "C"), 2);
  EXPECT_EQ(GetTaxaNoFormName(Trees, "c"), Unset);
  EXPECT_EQ(GetVarDataTaxaPos(Trees, "c"), Unset);

  const TREE& Tree = Trees.Tree[0];
  EXPECT_EQ(OutputOf([&] { PrintUnderNode(Tree, *Tree.Root->NodeList[1]); }), "D\tB\tC\t");
}

TEST(OptionUtils, PrecisionMustExceedTheProgramsOwn) {
  EXPECT_EQ(SetPrecision("65"), 65);
  EXPECT_EQ(OutputOf([] { EXPECT_FALSE(SetPrecision("64")); }),
            "64 is not a valid precision. Precision must be an integer >= 64.\n");
}

}  // namespace
}  // namespace cladovex
