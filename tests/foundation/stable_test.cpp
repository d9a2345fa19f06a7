#include <gmock/gmock.h>

#include <vector>

#include "foundation/stable.h"

namespace cladovex {
namespace {

// Nodes hold references to their lengths in the list, so no addition may move an earlier value;
// and a walk in order should read on through a few blocks, not a block per value.
TEST(StableList, KeepsEveryValueWhereItWasAddedInAFewRunsOfMemory) {
  STABLELIST<double> List;
  std::vector<double*> Where;
  for (int No = 0; No < 100000; No++) Where.push_back(&List.Add(No));
  int Runs = 1;
  for (int No = 0; No < 100000; No++) {
    EXPECT_EQ(*Where[No], No);
    if (No > 0 && Where[No] != Where[No - 1] + 1) Runs++;
  }
  EXPECT_LE(Runs, 12);
}

}  // namespace
}  // namespace cladovex
