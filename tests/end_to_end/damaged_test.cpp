// Inputs at and beyond the edge of what the models are defined for.
#include <gtest/gtest.h>

#include "support/program.h"

namespace cladovex {
namespace {

TEST(DamagedInput, GivesNoNumberThatCannotBe) {
  struct CASE {
    const char* Tree;
    const char* Data;
    const char* Script;
    const char* Column;
    RANGE Expected;
  };
  constexpr const char* Tree = "((1:1,2:2):0.5,(3:0.25,4:1):1.5)";
  constexpr const char* Numbers = "A 1 4\nB 2.5 3\nC -1 0.5\nD 0.2 2\n";
  constexpr RANGE NoLh = {Impossible, Impossible};
  constexpr CASE CASES[] = {
      // A V that is no covariance matrix. A little of either cause leaves it one, and then the
      // likelihood is that of the contrasts.
      {Tree, Numbers, "4;1;lambda 2", "Lh", NoLh},
      {Tree, Numbers, "4;1;testcorrel;lambda 1.1", "Lh", {-13.93874, -13.93872}},
      {"((1:1,2:2):-0.9,(3:0.25,4:1):1.5)", Numbers, "4;1", "Lh", NoLh},
      {"((1:1,2:2):-0.1,(3:0.25,4:1):1.5)", Numbers, "4;1;testcorrel", "Lh", {-13.441, -13.44098}},
      // A perfect fit, where SSE is the rounding error of a large SST.
      {Tree,
       "A 1e9 1\nB 3e9 3\nC 7e9 7\nD 2e9 2\n",
       "6;2;iterations 200;burnin 0;sample 10",
       "SSE",
       {0, 1e6}},
      // Negative probabilities of change, whose product is positive.
      {"((1:0.1,2:0.2):0.1,3:0.3,4:0.1)", "A 0\nB 1\nC 2\nD -\n", "1;1;preset m1p;rmodel -0.1",
       "Lh", NoLh},
  };

  const SCRATCH Scratch;
  for (const CASE& Case : CASES) {
    const std::vector<double> Values =
        Analyse({{Case.Tree}, Case.Data}, Case.Script).Values(Case.Column);
    EXPECT_FALSE(Values.empty()) << Case.Script;
    for (const double Value : Values)
      EXPECT_TRUE(Case.Expected.Holds(Value)) << Case.Tree << ' ' << Case.Script << ": " << Value;
  }
}

}  // namespace
}  // namespace cladovex
