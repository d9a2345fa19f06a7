/*
 * A run is set up for a model and an analysis, commands are typed into it, and CheckOptions then
 * judges the settings as a whole. The commands are accepted one by one, so a conflict between them
 * comes to light only in that last step. One table holds combinations that must be refused, each
 * with its exact message, and another holds close variants that must pass. File names get the same
 * treatment, because some are derived from others.
 */
#include "input/options.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/format.h"
#include "input/checks.h"
#include "input/configured.h"

namespace cladovex {
namespace {

TEST(CreatOptions, NamesTheRatesOfEveryModel) {
  const std::string Independent = "alpha1 beta1 alpha2 beta2 ";
  const std::string Dependent = "q12 q13 q21 q24 q31 q34 q42 q43 ";
  // The digits number the joint states 00, 01, 10 and 11 from 1 to 4. Pairs such as 14 or 23 are
  // absent, as they would change both traits in one step.
  const std::pair<MODEL, std::string> Cases[] = {
      {MODEL_MULTISTATE, "q01 q02 q10 q12 q20 q21"},
      {MODEL_DISC_INDEP, Independent},
      {MODEL_DISC_DEP, Dependent},
      {MODEL_DISC_COVARION, Independent + Dependent + "qDI qID"},
      {MODEL_DISC_HETERO, Independent + Dependent},
      {MODEL_CON_RANDWALK, "alpha-1 alpha-2"},
      {MODEL_CON_DIRECTIONAL, "Alpha-1 Alpha-2 Beta-1 Beta-2"},
      {MODEL_CON_REGRESSION, "Alpha Beta-2"},
      {MODEL_CONTRAST, "Alpha-1 Alpha-2 Sigma-1 Sigma-2"},
      {MODEL_CONTRAST_CORREL, "Alpha-1 Alpha-2"},
      {MODEL_CONTRAST_REG, "Beta-2"},
  };
  for (const auto& [Model, Names] : Cases)
    EXPECT_EQ(CONFIGURED(Model, ANALYSIS_ML).Opt.RateName, MakeArgv(Names));
}

TEST(CreatOptions, OnlyAChainEstimatesDiscreteValues) {
  const char* Data = "A 0 ?\nB 0 1\nC 1 0\nD 1 1\n";
  for (const MODEL Model : {MODEL_MULTISTATE, MODEL_DISC_DEP}) {
    // Under maximum likelihood the ? becomes plain uncertainty. A has 0 for the first trait and
    // either value for the second, so its joint states are 00 and 01, which the last check sees as
    // 01.
    EXPECT_FALSE(EstData(CONFIGURED(Model, ANALYSIS_ML, Data).Trees));
    EXPECT_TRUE(EstData(CONFIGURED(Model, ANALYSIS_MCMC, Data).Trees));
  }
  EXPECT_EQ(CONFIGURED(MODEL_DISC_DEP, ANALYSIS_ML, Data).Trees.Taxa[0]->DesDataChar[0], "01");
}

TEST(CheckOptions, RefusesSettingsThatHaveNoComputationTogether) {
  // Six states give 6 * 5 = 30 rates. Fixing five leaves 25, and kappa makes 26, which is too many
  // for maximum likelihood. A chain must reach one full sample period past its burn-in: 10000 +
  // 1000 = 11000, so 10999 is one short. With eqt 400 the burn-in counts as 400 although bi is 0.
  // Where several settings clash, the message covers one clash only. After nd and then nbd, the
  // one typed last is named.
  const struct {
    MODEL Model;
    ANALYSIS Analysis;
    const char *Commands, *Says;
    // Rows that leave this out pass a null pointer, and the run then uses its default table.
    const char* Data = nullptr;
  } Cases[] = {
      {MODEL_MULTISTATE, ANALYSIS_MCMC, "rj exp 1; lm models",
       "RJ MCMC and the use of a model file are mutuality exclusive.\n"},
      {MODEL_MULTISTATE, ANALYSIS_ML, "res q01 q02 q03 q04 q05 1; kappa",
       "Too many free parameter to estimate (26), try reducing the model or using RJ MCMC\n"
       "If you believe you data can support this number of free parameter please contact the "
       "developers to have this limitation removed.\n",
       SixStates},
      {MODEL_DISC_HETERO, ANALYSIS_ML, "cv; preset m1p", "CV not supported\n"},
      {MODEL_DISC_COVARION, ANALYSIS_ML, "cv",
       "covarion cannot be used with the model \"Discrete: Covarion\".\n"},
      {MODEL_MULTISTATE, ANALYSIS_ML, "cv; nps", "covarion cannot be used with fitnospersite.\n"},
      {MODEL_MULTISTATE, ANALYSIS_ML, "cv; ps M1P", "covarion cannot be used with preset m1p.\n"},
      {MODEL_DISC_DEP, ANALYSIS_ML, "nps",
       "fitnospersite cannot be used with the model \"Discrete: Dependent\".\n"},
      {MODEL_MULTISTATE, ANALYSIS_ML, "ps m1p; res q02 0.001",
       "preset m1p cannot be used with rates that differ from the first.\n"},
      {MODEL_MULTISTATE, ANALYSIS_ML, "ps m1p; sym",
       "preset m1p cannot be used with rates that differ from the first.\n"},
      {MODEL_MULTISTATE, ANALYSIS_ML, "ps m1p; resall 0.7; res q21 0.5",
       "preset m1p cannot be used with rates that differ from the first.\n"},
      {MODEL_MULTISTATE, ANALYSIS_ML, "nps; unres q10",
       "fitnospersite cannot be used with rates that differ from the first.\n"},
      {MODEL_MULTISTATE, ANALYSIS_MCMC, "rm; rj exp 1", "revjump cannot be used with rmodel.\n"},
      {MODEL_MULTISTATE, ANALYSIS_MCMC, "it 5000; stones 2 10",
       "A chain of 5000 iterations takes no sample past a burn-in of 10000, with a sample every "
       "1000 iterations.\n"},
      {MODEL_MULTISTATE, ANALYSIS_MCMC, "it 10999",
       "A chain of 10999 iterations takes no sample past a burn-in of 10000, with a sample every "
       "1000 iterations.\n"},
      {MODEL_MULTISTATE, ANALYSIS_MCMC, "bi 0; it 400; sa 100; eqt 400",
       "A chain of 400 iterations takes no sample past a burn-in of 400, with a sample every 100 "
       "iterations.\n"},
      {MODEL_MULTISTATE, ANALYSIS_MCMC, "vd sets",
       "vardata cannot be used with the model \"MultiState\".\n"},
      {MODEL_CONTRAST, ANALYSIS_MCMC, "vd sets",
       "vardata cannot be used with the model \"Independent Contrasts\".\n"},
      {MODEL_CON_RANDWALK, ANALYSIS_ML, "vd sets",
       "vardata cannot be used with maximum likelihood.\n"},
      {MODEL_CON_RANDWALK, ANALYSIS_MCMC, "vd sets; mrca N A B",
       "vardata cannot be used with nodes of interest.\n"},
      {MODEL_CON_REGRESSION, ANALYSIS_MCMC, "nd; vd sets",
       "vardata cannot be used with nodedata.\n"},
      {MODEL_CON_RANDWALK, ANALYSIS_MCMC, "vd sets; nbd",
       "vardata cannot be used with nodebldata.\n"},
      {MODEL_CONTRAST, ANALYSIS_ML, "nd",
       "nodedata cannot be used with the model \"Independent Contrasts\".\n"},
      {MODEL_CONTRAST, ANALYSIS_ML, "nd; nbd",
       "nodebldata cannot be used with the model \"Independent Contrasts\".\n"},
      {MODEL_CON_REGRESSION, ANALYSIS_ML, "nbd",
       "nodebldata cannot be used with the model \"Continuous: Regression\".\n"},
      {MODEL_CON_RANDWALK, ANALYSIS_ML, "nbd", "nodebldata cannot be used with a single site.\n",
       OneTrait},
      {MODEL_MULTISTATE, ANALYSIS_MCMC, "stones 2 10; it -1",
       "stones cannot be used with iterations -1.\n"},
      {MODEL_CONTRAST, ANALYSIS_MCMC, "stones 2 10",
       "stones cannot be used with continuous values to estimate.\n",
       "A 1.5 ?\nB 2 3\nC 4 1\nD 3 7\n"},
      {MODEL_CON_REGRESSION, ANALYSIS_MCMC, "mrca N A B; stones 2 10",
       "stones cannot be used with continuous values to estimate.\n"},
  };
  for (const auto& [Model, Analysis, Commands, Says, Data] : Cases) {
    CONFIGURED Run(Model, Analysis, Data);
    // The commands must go through without complaint, or the refusal below would not be that of
    // CheckOptions.
    EXPECT_EQ(Run.Type(Commands), "");
    EXPECT_EQ(ErrorOf([&] { CheckOptions(Run.Opt); }), Says);
  }
}

// The log's default name, and those of the files named after the log or the data file, are checked
// only when the run starts.
TEST(CheckOptions, RefusesToWriteOverAFileOfTheRun) {
  const SCRATCH Scratch;
  const auto Refused = [](const char* Name, const char* Holds) {
    return Format("Could not open file %s for writting, as it holds the %s\n", Name, Holds);
  };
  CONFIGURED Trees(MODEL_MULTISTATE, ANALYSIS_ML);
  // The log's default name is the data file's name plus an ending, so a tree file of that name
  // would be overwritten by the log.
  Trees.Opt.TreeFN = "d.txt.log.txt";
  EXPECT_EQ(ErrorOf([&] { CheckOptions(Trees.Opt); }), Refused("d.txt.log.txt", "trees"));

  // Derived names follow their source: the schedule and the stones extend the log's name, and the
  // summary extends that of the data file. In the row with ./s the two spellings differ but mean
  // one file, so comparing the names as text would not find the clash.
  const struct {
    ANALYSIS Analysis;
    const char* Commands;
    std::string Says;
  } Cases[] = {
      {ANALYSIS_MCMC, "schedule; lm d.txt.log.txt.Schedule.txt",
       Refused("d.txt.log.txt.Schedule.txt", "models to load")},
      {ANALYSIS_ML, "summary; logfile d.txt.sum.txt", Refused("d.txt.sum.txt", "log")},
      {ANALYSIS_MCMC, "logfile l; stones 2 10; savemodels l.Stones.txt",
       Refused("l.Stones.txt", "saved models")},
      // Files to read that are named after the output that would write over them.
      {ANALYSIS_MCMC, "logfile m.bin; loadmodels m.bin", Refused("m.bin", "models to load")},
      {ANALYSIS_MCMC, "savetrees s; loadmodels ./s", Refused("s", "models to load")},
      {ANALYSIS_ML, "logfile e.txt; adderr e.txt", Refused("e.txt", "errors to add")},
  };
  // The adderr command names this file, so it is written before any commands are typed.
  WriteText("e.txt", "A 0.5\n");
  for (const auto& [Analysis, Commands, Says] : Cases) {
    CONFIGURED Run(MODEL_MULTISTATE, Analysis);
    EXPECT_EQ(Run.Type(Commands), "");
    EXPECT_EQ(ErrorOf([&] { CheckOptions(Run.Opt); }), Says) << Commands;
  }
}

TEST(CheckOptions, PassesTheirNearNeighbours) {
  // These rows differ in little from refused ones. The same 26 free parameters pass in a chain, so
  // that limit concerns maximum likelihood. A second nps switches the first off and lets cv
  // through, and nd after nbd takes its place. Stones go with a value to estimate when it is
  // discrete. With eqt 300 the first sample falls at 300 + 100 = 400, just inside the chain.
  const struct {
    MODEL Model;
    ANALYSIS Analysis;
    const char* Commands;
    const char* Data = nullptr;
  } Cases[] = {
      {MODEL_MULTISTATE, ANALYSIS_MCMC, "rj exp 1", SixStates},
      {MODEL_MULTISTATE, ANALYSIS_MCMC, "res q01 q02 q03 q04 q05 1; kappa", SixStates},
      {MODEL_MULTISTATE, ANALYSIS_ML, "stones 2 10"},
      {MODEL_MULTISTATE, ANALYSIS_MCMC, "stones 2 10", "A 0\nB ?\nC 2\nD 0\n"},
      {MODEL_CONTRAST, ANALYSIS_MCMC, "mrca N A B; stones 2 10"},
      {MODEL_MULTISTATE, ANALYSIS_ML, "cv; nps; nps"},
      // Every rate still takes the value of the first, which the closed form reads.
      {MODEL_MULTISTATE, ANALYSIS_ML, "nps; res q01 0.4; res q02 q10; unres q01"},
      {MODEL_MULTISTATE, ANALYSIS_ML, "ps m1p; resall 0.7"},
      {MODEL_CON_RANDWALK, ANALYSIS_ML, "ps m1p; unresall"},
      {MODEL_DISC_DEP, ANALYSIS_ML, "cv"},
      {MODEL_CON_REGRESSION, ANALYSIS_MCMC, "vd sets"},
      {MODEL_CON_REGRESSION, ANALYSIS_MCMC, "nbd; nd"},
      {MODEL_CON_DIRECTIONAL, ANALYSIS_ML, "nbd"},
      {MODEL_MULTISTATE, ANALYSIS_MCMC, "it 11000; stones 2 10"},
      {MODEL_MULTISTATE, ANALYSIS_MCMC, "it 400; sa 100; eqt 300"},
  };
  for (const auto& [Model, Analysis, Commands, Data] : Cases) {
    CONFIGURED Run(Model, Analysis, Data);
    EXPECT_EQ(Run.Type(Commands), "");
    // A run that passes prints a single line break and nothing more.
    EXPECT_EQ(OutputOf([&] { CheckOptions(Run.Opt); }), "\n") << Commands;
  }
}

}  // namespace
}  // namespace cladovex
