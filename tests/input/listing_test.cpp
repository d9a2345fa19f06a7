/*
 * Each test sets up a run from a model, an analysis and a data table, types commands separated by
 * semicolons, and compares the text that Listing makes of the resulting options. Two tests pin the
 * whole text, line by line, and the others look for a fragment. The fragments often run across a
 * line break, which also proves that nothing is printed between the two lines.
 */
#include "input/listing.h"

#include <gmock/gmock.h>

#include "input/configured.h"

namespace cladovex {
namespace {

using testing::HasSubstr;

TEST(Listing, ADiscreteSearch) {
  CONFIGURED Run(MODEL_MULTISTATE, ANALYSIS_ML, ThreeStates, {Balanced, Comb});
  // The seed is shown as an unsigned 32-bit number, so -1 appears as 4294967295. Typing headers
  // turns the output headers off. A bare kappa asks for an estimate, while gamma takes 8
  // categories and then the fixed value 1.5. The first res sets q01 and q02 to 0.5; the second has
  // no number and ties q10 to q21, which itself stays free. Taxa may be given by number or by
  // name, so 1 and B select A and B.
  Run.Type(
      "seed -1; cores 3; headers; pis EMP; kappa; gamma 8 1.5; res q01 q02 0.5; res q10 q21;"
      "addnode Exact 1 B; addmrca Above B A; fossil Fixed 2 C D");
  // Three symbols give 3 * 2 = 6 rates, one for each ordered pair. The nodes are listed in the
  // reverse of the order in which they were typed: fossil, MRCA, then node. The number in brackets
  // after the fossil is the state it was given.
  EXPECT_EQ(Run.Listing(),
            "Options:\n"
            "Model:                           MultiState\n"
            "Tree File Name:                  t.trees\n"
            "Data File Name:                  d.txt\n"
            "Log File Name:                   d.txt.log.txt\n"
            "Output Headers                   FALSE\n"
            "Summary:                         False\n"
            "Seed                             4294967295\n"
            "Analsis Type:                    Maximum Likelihood\n"
            "ML attempt per tree:             10\n"
            "Precision:                       64 bits\n"
            "Cores:                           3\n"
            "No of Rates:                     6\n"
            "Base frequency (PI's)            Empirical\n"
            "Character Symbols:               0,1,2\n"
            "Kappa:                           Estimate\n"
            "Gamma:                           1.500000\n"
            "Gamma Categories:                8\n"
            "Using a covarion model:          False\n"
            "Restrictions:\n"
            "    q01                          0.500000\n"
            "    q02                          0.500000\n"
            "    q10                          q21\n"
            "    q12                          None\n"
            "    q20                          None\n"
            "    q21                          None\n"
            "Fossil:       Fixed                    3.000000 (2)\n"
            "             3\tC\n"
            "             4\tD\n"
            "MRCA:         Above                    2.500000\n"
            "             2\tB\n"
            "             1\tA\n"
            "Node:         Exact                    50.000000\n"
            "             1\tA\n"
            "             2\tB\n"
            "Tree Information\n"
            "     Trees:                      2\n"
            "     Taxa:                       4\n"
            "     Sites:                      1\n"
            "     States:                     3\n");
}

TEST(Listing, AContinuousChain) {
  // C has a dash and is removed, which leaves three taxa. The question marks keep A and B in the
  // run, and the listing gives the sites to estimate counted from 1: both for A, the second for B.
  CONFIGURED Run(MODEL_CON_RANDWALK, ANALYSIS_MCMC, "A ? ?\nB 2 ?\nC - 1\nD 3 7\n");
  // The first ratedev sets the deviation of every rate, and the second then changes alpha-2 alone,
  // so alpha-1 keeps 2. In the same way lambda with a number is fixed, while ou without one is
  // estimated and therefore has a prior. The node Unlisted must not show up in the text.
  Run.Type(
      "seed 7; cores 1; schedule; ratedev 2; ratedev alpha-2 0.25; lambda 0.5; ou; alphazero;"
      "prior ou Gamma 1 2.5; prior alpha-1 exp 1e1; savemodels m.bin; addmrca Unlisted A B");
  // The defaults leave 1010000 - 10000 = 1000000 iterations after the burn-in, or 1000 sample
  // periods. File names build on each other: the log adds its ending to the data file's name, and
  // the schedule adds another to the log's.
  EXPECT_EQ(Run.Listing(),
            "Options:\n"
            "Model:                           Continuous: Random Walk\n"
            "Tree File Name:                  t.trees\n"
            "Data File Name:                  d.txt\n"
            "Log File Name:                   d.txt.log.txt\n"
            "Summary:                         False\n"
            "Seed                             7\n"
            "Precision:                       64 bits\n"
            "Cores:                           1\n"
            "Analysis Type:                   MCMC\n"
            "Sample Period:                   1000\n"
            "Iterations:                      1010000\n"
            "Burn in:                         10000\n"
            "MCMC ML Start:                   False\n"
            "Schedule File:                   d.txt.log.txt.Schedule.txt\n"
            "Rate Dev:                        2.000000\n"
            "    alpha-1                      2.000000\n"
            "    alpha-2                      0.250000\n"
            "No of Rates:                     2\n"
            "Test for trait correlation:      True\n"
            "Kappa                            Not in use\n"
            "Delta                            Not in use\n"
            "Lambda                           0.500000\n"
            "OU                               Estimate\n"
            "Alpha through zero:              True\n"
            "Save Model:                      m.bin\n"
            "Data Deviation:                  0.050000\n"
            "Estimating values for taxa and Sites\n"
            "\tA                   1 2 \n"
            "\tB                   2 \n"
            "Restrictions:\n"
            "    alpha-1                      None\n"
            "    alpha-2                      None\n"
            "Prior Information:\n"
            "    Prior Categories:            100\n"
            "    alpha-1                      exp 10.00 \n"
            "    alpha-2                      uniform -100.00 100.00 \n"
            "    OU                           gamma 1.00 2.50 \n"
            "\n"
            "Removed taxa:\n"
            "          C\n"
            "Tree Information\n"
            "     Trees:                      1\n"
            "     Taxa:                       3\n"
            "     Sites:                      2\n");
}

TEST(Listing, AReversibleJumpChainOnAPairOfTraits) {
  // The two traits are joined into the four symbols 00, 01, 10 and 11, but the value to estimate
  // is still reported by its place in the table, site 2 of A.
  CONFIGURED Run(MODEL_DISC_INDEP, ANALYSIS_MCMC, "A 0 ?\nB 0 1\nC 1 0\nD 1 1\n");
  // The four numbers after rjhp are two ranges, 0 to 10 and 1 to 5. Reversible jump covers the
  // rates that are left free, while beta2 keeps its tie to alpha2. No rate has a prior of its own,
  // hence N\A for each, but the estimated gamma needs one and gets the uniform default.
  Run.Type("rjhp gamma 0 10 1 5; cap 2; gamma 4; res beta2 alpha2");
  EXPECT_THAT(Run.Listing(), HasSubstr("Use RJ MCMC:                     True\n"
                                       "Cap RJ Rate Number:              2\n"
                                       "Rate Dev:                        AutoTune\n"
                                       "No of Rates:                     4\n"
                                       "Base frequency (PI's)            None\n"
                                       "Character Symbols:               00,01,10,11\n"
                                       "Gamma:                           Estimate\n"
                                       "Gamma Categories:                4\n"
                                       "Using a covarion model:          False\n"
                                       "Estimating values for taxa and Sites\n"
                                       "\tA                   2 \n"
                                       "Restrictions:\n"
                                       "    alpha1                       RJ MCMC\n"
                                       "    beta1                        RJ MCMC\n"
                                       "    alpha2                       RJ MCMC\n"
                                       "    beta2                        alpha2\n"
                                       "Prior Information:\n"
                                       "    Prior Categories:            100\n"
                                       "    RJ Prior                     gamma (0.00,10.00) "
                                       "(1.00,5.00) \n\n"
                                       "    alpha1                       N\\A\n"
                                       "    beta1                        N\\A\n"
                                       "    alpha2                       N\\A\n"
                                       "    beta2                        N\\A\n"
                                       "        Gamma                    uniform 0.00 100.00 \n\n"
                                       "Tree Information\n"));
}

TEST(Listing, ShowsWhatEachCommandSet) {
  // Several rows type a command more than once or follow a general one with a specific one,
  // because the last word counts. A bare ratedev goes back to automatic tuning, and a bare rmodel
  // drops the fixed value that rmodel 2 and rmodel 3 had set. After pa sets a prior for all rates,
  // hp replaces the one for q02 and leaves q01 alone. Unlike the seed, iterations of -1 are shown
  // with their sign. Rows without commands show the defaults.
  const struct {
    MODEL Model;
    const char *Commands, *Shows;
  } Cases[] = {
      {MODEL_MULTISTATE, "sample 5; it -1; burnin 0; mls",
       "Sample Period:                   5\nIterations:                      -1\n"
       "Burn in:                         0\nMCMC ML Start:                   True\n"},
      {MODEL_MULTISTATE, "ratedev 5e-1", "Rate Dev:                        0.500000\nNo of"},
      {MODEL_MULTISTATE, "ratedev 2; ratedev", "Rate Dev:                        AutoTune\n"},
      {MODEL_MULTISTATE, "nps", "Fit no of states per Site:       Yes\nNo of Rates:"},
      {MODEL_MULTISTATE, "preset m1p", "Analytical P:                    True\nPrior Inf"},
      {MODEL_MULTISTATE, "rmodel 2",
       "Using R Model\nR Model Rates fixed to:          2.000000\nPrior Information:\n"},
      {MODEL_MULTISTATE, "rmodel 2; rmodel 3; rmodel", "Using R Model\nPrior Information:\n"},
      {MODEL_MULTISTATE, "pa uniform 1 2; hp q02 EXP 1 3; pcat 7",
       "    Prior Categories:            7\n    q01                          uniform 1.00 2.00 \n"
       "    q02                          exp (1.00,3.00) \n"},
      {MODEL_MULTISTATE, "hpall exp 1 3; prior q20 beta 6 24.5",
       "    q20                          beta 6.00 24.50 \n"
       "    q21                          exp (1.00,3.00) \n"},
      {MODEL_MULTISTATE, "lm in.bin", "Load Model:                      in.bin\n"},
      {MODEL_DISC_HETERO, "", "Tree 1 Partitions :\t\t\t   \tRestrictions:\n"},
      {MODEL_CON_DIRECTIONAL, "nd; nbd; vd sets",
       "Not in use\nModel for Node BLS Data:         True\nVarable Data form file:          "
       "sets\n"},
      {MODEL_CONTRAST, "varrates", "Using Kinetree:                  True\n"},
      {MODEL_CONTRAST, "",
       "    Alpha-2                      uniform -100.00 100.00 \n"
       "    Sigma-1                      uniform 0.00 100.00 \n"},
      {MODEL_CONTRAST_CORREL, "addnode N A B", "Node:         N                    100.000000\n"},
  };
  for (const auto& [Model, Commands, Shows] : Cases) {
    CONFIGURED Run(Model, ANALYSIS_MCMC);
    // An empty reply means that no command was rejected, so a fragment that is not found points to
    // the listing. Combinations are not judged at this stage: vd together with nbd is listed here,
    // though CheckOptions refuses the pair for a random walk.
    EXPECT_EQ(Run.Type(Commands), "");
    EXPECT_THAT(Run.Listing(), HasSubstr(Shows));
  }
}

}  // namespace
}  // namespace cladovex
