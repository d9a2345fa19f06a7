/*
 * Types commands at runs on four taxa and checks the printed text, the options that result and the
 * listing of those options. Lines go in through GetOptions, which prompts and stops at run, or
 * through GetOptionsArry, which works through a list. Most tests build a CONFIGURED and call Type;
 * refusals go through ExpectRefused, which also demands an unchanged listing. The messages are
 * compared letter for letter, odd spellings included, so a change of wording in the program must
 * be made here too. Tests that touch files create a SCRATCH first.
 */
#include "input/commands/commands.h"

#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "foundation/errors.h"
#include "foundation/format.h"
#include "input/configured.h"
#include "records/walks.h"

namespace cladovex {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// Says is the whole output that Command must print, not a part of it. An empty Says means that the
// command is passed over in silence.
struct REFUSAL {
  std::string Command;
  std::string Says;
};

void ExpectRefused(CONFIGURED& Run, const std::vector<REFUSAL>& Cases) {
  // Taken once, before the first case, so a change that slips through also fails the cases after
  // it. Only options that the listing prints are covered; tests check other fields themselves.
  const std::string Before = Run.Listing();
  for (const auto& [Command, Says] : Cases) {
    EXPECT_EQ(Run.Type(Command), Says) << Command;
    EXPECT_EQ(Run.Listing(), Before) << Command;
  }
}

// A plain decimal too large for a double.
const std::string Huge(400, '9');

TEST(Interpreter, ReadsLinesUntilRun) {
  CONFIGURED Run(MODEL_MULTISTATE, ANALYSIS_MCMC);
  // The separators =, ; and , part words as a space does, and a carriage return is dropped.
  // Command names may be in capitals, but the file name Out keeps its case. A # starts a comment
  // even when joined to the next word, while // needs a space after it, so //X is an unknown
  // command.
  std::istringstream In("Iterations=200;\r\n\n#it 1\n// it 2\n//X\nBI,7\nst Out\nRU\nsa 3\nrun");
  // One prompt for each line read, blank lines and comments included: eight up to RU, which ends
  // the reading.
  EXPECT_EQ(OutputOf([&] { GetOptions(Run.Opt, In); }), "> > > > > Unknown command: //x\n> > > ");
  EXPECT_EQ(Run.Opt.Itters, 200);
  EXPECT_EQ(Run.Opt.BurnIn, 7);
  EXPECT_EQ(Run.Opt.SaveTrees, "Out");
  // The line "sa 3" stands after RU and has not been read yet. The next call takes up the stream
  // there and reads it and the final run, hence two prompts. A third call finds the input at its
  // end and fails.
  EXPECT_EQ(Run.Opt.SamplePeriod, 1000);

  EXPECT_EQ(OutputOf([&] { GetOptions(Run.Opt, In); }), "> > ");
  EXPECT_THAT(ErrorOf([&] { GetOptions(Run.Opt, In); }), HasSubstr("no analysis was run"));
}

TEST(Interpreter, RunDoesNotEndABatchJobsCommandsButExitDoes) {
  CONFIGURED Run(MODEL_MULTISTATE, ANALYSIS_ML);
  // The word run is passed over, so "mlt 2" still takes effect, while quit throws before "mlt 3"
  // is reached.
  EXPECT_THROW(GetOptionsArry(Run.Opt, WORDS{"run", "mlt 2", "quit", "mlt 3"}), Finished);
  EXPECT_EQ(Run.Opt.MLTries, 2);
}

TEST(Interpreter, ALineOfTooManyWordsEndsTheRun) {
  CONFIGURED Run(MODEL_MULTISTATE, ANALYSIS_ML);
  std::string Line = "seed";
  // With seed itself this makes 2^20 - 1 = 1048575 words, the longest line that is still handed to
  // its command, which then complains about its arguments.
  for (int Word = 1; Word < (1 << 20) - 1; Word++) Line += " 1";
  EXPECT_EQ(OutputOf([&] { PassLine(Run.Opt, Line); }), "SetSeed take an unsinged intger.\n");
  // The semicolon parts words, so this adds one word and brings the line to 2^20. The error quotes
  // the line with a space in place of the semicolon.
  Line += ";1";
  EXPECT_THAT(
      [&] { PassLine(Run.Opt, Line); },
      testing::ThrowsMessage<Fatal>(testing::EndsWith(
          " 1 1 - Command line is too long, please contract developers for a solution.\n")));
}

TEST(Interpreter, HelpListsEveryCommandAndNoneFailsOnOddWords) {
  const SCRATCH Scratch;
  const WORDS Lines = MakeArgvChar(CONFIGURED(MODEL_MULTISTATE, ANALYSIS_ML).Type("help"), '\n');
  ASSERT_EQ(Lines.size(), 68U);
  EXPECT_EQ(Lines[51], "#\t//");

  // Some commands take a file name, and the word 2 below can be read as one, so an empty file of
  // that name is provided.
  WriteText("2", "");
  for (const MODEL Model : {MODEL_MULTISTATE, MODEL_DISC_DEP, MODEL_CONTRAST})
    for (const ANALYSIS Analysis : {ANALYSIS_ML, ANALYSIS_MCMC}) {
      // One run takes the whole list of commands, so they also meet the settings that earlier ones
      // left behind. The word %n would do harm if typed text were ever used as a printf format.
      CONFIGURED Run(Model, Analysis);
      for (const std::string& Line : Lines)
        for (const char* Words : {"", " 2", " - .", " q12 exp 2", " exp 1 2 %n", " 2 2 2 2 2 2"})
          EXPECT_NO_THROW(Run.Type(MakeArgv(Line)[0] + Words)) << Line << Words;
    }
}

TEST(Interpreter, RefusesByTheDataAndThenByTheAnalysis) {
  // The order of the checks shows in varrates: this run fails on both its data and its analysis,
  // and the message names the data. The contrast run below has suitable data, so there the message
  // names the ML analysis.
  CONFIGURED Discrete(MODEL_MULTISTATE, ANALYSIS_ML);
  ExpectRefused(Discrete,
                {{"it 1000", "Command iterations (it) is not valid with the ML model\n"},
                 {"varrates", "Command varrates (vr) is not valid with Discrete data\n"},
                 {"prior q01 exp 1", "Priors can only be set of MCMC analis\n"},
                 {"priorall exp 1", "Priors can only be set of MCMC analis\n"},
                 {"pre 128", "Precision is only valid with the Big Lh build of Cladovex.\n"}});

  CONFIGURED Contrast(MODEL_CONTRAST, ANALYSIS_ML);
  ExpectRefused(Contrast,
                {{"rj exp 1", "Command revjump (rj) is not valid with the current model\n"},
                 {"addn N A B", "Command addnode (addn) is not valid with the current model\n"},
                 {"varrates", "Command varrates (vr) is not valid with the ML model\n"},
                 {"datadev 1", "Missing Data can only be estimated under MCMC.\n"}});

  CONFIGURED Walk(MODEL_CON_RANDWALK, ANALYSIS_MCMC);
  ExpectRefused(Walk, {{"varrates", ""},
                       {"confint x", "Confidence intervals can only be established under ML.\n"}});

  // Two trees, which is what varrates refuses here; data and analysis would both allow it.
  CONFIGURED Sample(MODEL_CONTRAST, ANALYSIS_MCMC, TwoTraits, {Balanced, Comb});
  ExpectRefused(Sample, {{"varrates", "VarRates can only be used on a single tree.\n"}});
}

TEST(Commands, AnIntegerMustBeWholeAndFitItsField) {
  const struct {
    const char *Command, *Before, *After;
    // Values next to the limits: 2147483648 is one more than the largest int, 4294967296 one more
    // than the largest 32-bit unsigned value, and -2147483649 one less than the smallest int.
    // 4294967297 would turn into 1 if it were cut to 32 bits.
    WORDS Words;
  } Cases[] = {
      {"it ",
       "Could not convert ",
       " to a valid number of Itterashions. Use -1 for infinite\n",
       {"1e6", "1.5", "0", "-2", "2147483648"}},
      {"sample ", "Could not convert ", " to a valid samile frequncy", {"0", "10x"}},
      {"burnin ", "The value ", " cannot be converted to a valid ingteger\n", {"-1", "-"}},
      {"pcat ",
       "Could not convert ",
       " to a valid number of descrete prior catagiores\n",
       {"0", "-5"}},
      {"mlt ",
       "Could not convert ",
       " to a valid number of run of the optermising function (per tree).\n",
       {"0", "-5"}},
      {"seed ", "", " is not a valid Unsigned integer.\n", {"4294967296", "-2147483649", "7.0"}},
      {"cores ", "Could not covert ", " to a valid number of cores\n", {"x", "4294967297"}},
      {"cap ", "", " not a valid cap for RJ Rates.\n", {"0", "-1"}},
      {"eqt ", "Cound not convert ", " to a valid tree specific burn-in number.\n", {"1e3"}},
  };
  CONFIGURED Run(MODEL_MULTISTATE, ANALYSIS_MCMC);
  for (const auto& [Command, Before, After, Words] : Cases)
    for (const std::string& Word : Words)
      ExpectRefused(Run, {{Command + Word, Before + Word + After}});

  // The extremes that still fit. A negative seed wraps around to an unsigned one: -2147483648
  // becomes 2^32 - 2^31 = 2147483648.
  Run.Type("seed -2147483648; it 2147483647; eqt 0");
  EXPECT_EQ(Run.Opt.Seed, 2147483648U);
  EXPECT_EQ(Run.Opt.Itters, 2147483647);
  EXPECT_TRUE(Run.Opt.UseEqualTrees);
}

TEST(Commands, ARealIsAFiniteDecimalAsAWhole) {
  CONFIGURED Discrete(MODEL_MULTISTATE, ANALYSIS_MCMC);
  CONFIGURED Walk(MODEL_CON_RANDWALK, ANALYSIS_MCMC);
  // Set before ExpectRefused takes its listing, so the refused ratedev lines are compared with a
  // run whose step is already fixed.
  Walk.Type("ratedev 2");
  // C's strtod would take nan, inf and 0x10, would read 1x as 1 and would turn Huge into infinity,
  // so a plain call to it is not enough to refuse these words.
  for (const std::string& Word : WORDS{"nan", "inf", Huge, ".", "0x10", "1x"}) {
    const std::string Convert = "Could not convert " + Word + " to a valid ";
    // Some commands print "conver" and others "convert", and both spellings must match.
    const std::string Conver = "Could not conver " + Word + " to a valid ";
    ExpectRefused(Discrete, {{"res q01 " + Word, Convert + "rate paramiter\n"},
                             {"resall " + Word, Conver + "rate paramiter\n"},
                             {"prior q01 exp " + Word,
                              "Could not conver Prior paramiter " + Word + " to a valid number\n"},
                             {"hp q01 exp 0 " + Word, Convert + "double\n"},
                             {"rj exp " + Word, Conver + "prior paramiter\n"},
                             {"gamma 4 " + Word, Convert + "gamma shapre parmiter\n"},
                             {"rmodel " + Word, Convert + "R Model rate\n"},
                             {"kappa " + Word, ""}});
    ExpectRefused(Walk, {{"ratedev " + Word, Convert + "Rate deveation\n"},
                         {"ratedev alpha-1 " + Word, Convert + "double\n"},
                         {"datadev " + Word, Convert + "DataDev\n"}});
  }
}

TEST(Commands, GivenAgainWithoutWordsASettingGoesBack) {
  // One run serves all the entries, so each must bring the listing back before the next starts. A
  // second rj switches reversible jump off even when it comes with words, as in "rj gamma 1 1".
  CONFIGURED Run(MODEL_MULTISTATE, ANALYSIS_MCMC);
  const std::string Before = Run.Listing();
  for (const char* Commands :
       {"kappa; kappa", "kappa 0.5; kappa", "gamma 4; gamma", "rj exp 1; rj gamma 1 1",
        "rjhp exp 0 1; rjhp", "sm m; sm", "lm m; lm", "resall 2; unresall", "nps; nps; unresall",
        "res q01 q10; unres q01", "addnode N A B; delnode N"}) {
    EXPECT_EQ(Run.Type(Commands), "");
    EXPECT_EQ(Run.Listing(), Before) << Commands;
  }
}

TEST(Restrictions, AFailedCommandRestrictsNothing) {
  CONFIGURED Run(MODEL_MULTISTATE, ANALYSIS_ML);
  // Leaves the chain q10 -> q01 -> q02 in place. Tying q02 to q10 would close it into a loop, so
  // the last case is refused as a whole, and q20, which could have been tied by itself, stays
  // free. Names are case-sensitive: Q21 is unknown although q21 exists.
  Run.Type("res q01 q02; res q10 q01");
  ExpectRefused(Run, {{"res q20 0.0", "Could not convert 0.0 to a valid rate paramiter\n"},
                      {"res q20 Q21 0", "Rate paramtier: Q21 is unknown\n"},
                      {"res q20 qXX q21", "Could not restrict qXX to a valid rate paramtier\n"},
                      {"res q20 q20",
                       "Restcting q20 to q20 cause a recusrive restriction\n"
                       "q20 -> q20 -> Infinite\n"},
                      {"res q20 q02 q10",
                       "Restcting q02 to q10 cause a recusrive restriction\n"
                       "q02 -> q10 -> q01 -> q02 -> Infinite\n"}});
}

TEST(Restrictions, AConstantIsListedAsTheValueThatTheRateTakes) {
  CONFIGURED Run(MODEL_MULTISTATE, ANALYSIS_ML);
  // Constants are brought into RateRange: 2000 becomes 1000, and -3, 0 and 1e-20 become the
  // smallest rate, which is small enough to print as 0.000000. The last rate, q21, gets no
  // constant and stays Unset.
  Run.Type("res q01 2000; res q02 -3; res q10 0; res q12 1e-20; res q20 0.5");
  EXPECT_THAT(Run.Opt.ResConst,
              ElementsAre(RateRange.Max, RateRange.Min, RateRange.Min, RateRange.Min, 0.5, Unset));
  EXPECT_THAT(Run.Listing(), HasSubstr("    q01                          1000.000000\n"
                                       "    q02                          0.000000\n"));
  Run.Type("resall 1e9");
  EXPECT_THAT(Run.Opt.ResConst, Each(RateRange.Max));
}

TEST(Restrictions, TieRatesByTheirNames) {
  const struct {
    MODEL Model;
    const char* Commands;
    // A rate that is not tied, or that has a constant, is its own end. In the fifth case beta2
    // leads through alpha1 to beta1, so its end is 1.
    std::vector<int> Ends;  // per rate, the end of its chain
  } Cases[] = {
      {MODEL_MULTISTATE, "resall q21; sym", {0, 1, 0, 3, 1, 3}},
      {MODEL_DISC_INDEP, "sym", {0, 0, 2, 2}},
      {MODEL_DISC_DEP, "sym", {0, 1, 0, 3, 1, 5, 3, 5}},
      {MODEL_DISC_INDEP, "res beta1 alpha1; resall beta1", {1, 1, 1, 1}},
      {MODEL_DISC_INDEP, "res alpha1 beta1; res beta1 0; res beta2 alpha1", {1, 1, 2, 1}},
      {MODEL_DISC_INDEP, "res alpha1 beta1; res alpha1 2; res beta1 alpha1", {0, 0, 2, 3}},
  };
  // A new restriction replaces the old one of that rate. In the last case the constant 2 cuts
  // alpha1 loose from beta1, so beta1 can then be tied to alpha1 without a loop.
  for (const auto& [Model, Commands, Ends] : Cases) {
    CONFIGURED Run(Model, ANALYSIS_ML);
    EXPECT_EQ(Run.Type(Commands), "");
    for (int Rate = 0; Rate < Run.Opt.NoOfRates(); Rate++)
      EXPECT_EQ(FindRatePos(Run.Opt, Rate), Ends[Rate]) << Commands;
  }
}

TEST(Priors, AFaultyPriorLeavesTheOldOne) {
  CONFIGURED Run(MODEL_DISC_INDEP, ANALYSIS_MCMC);
  // Expected four times for priorall, once for each of the model's four rates.
  const std::string Count = "Prior exp equires 1 parmeters\n";
  // The hp line with two faults reports both at once, and its 1e2 is refused although res takes
  // 1e-20. An hp or rjhp command needs a lower and an upper bound for each value of the
  // distribution, so gamma needs four numbers.
  ExpectRefused(
      Run, {{"prior beta1 Normal 0 1",
             "Could not conver normal to a valid distriubntion\n"
             "Valid distiubtions are \tbeta, gamma, uniform, exp\n"},
            {"prior beta1 gamma 1 0.0", "Could not conver Prior paramiter 0.0 to a valid number\n"},
            {"prior OU exp 1", "Could not convert OU to a valid rate paramiter\n"},
            {"priorall exp 1 5", Count + Count + Count + Count},
            {"hp beta1 gamma 0 1 10 0", "0.000000 must be grater than 10.000000\n"},
            {"hp beta1 gamma x 1 0 1e2",
             "Could not convert x to a valid double\nCould not convert 1e2 to a valid double\n"},
            {"rjhp gamma 0 1",
             "The hyper prior command require an upper and lower bound for each paramtier in the "
             "distribution\n"},
            {"rj gamma 1", "Prior gamma take 2 parmeters\n"},
            {"gamma 9", "The number of gamma catergoires must be grater than 1 and less than 8\n"},
            {"gamma 4 0.01",
             "Gamma shape parmiter must be grater than 0.050000 and less than 10000.000000\n"}});
}

TEST(Priors, ReversibleJumpKeepsTheRangesWhileThereAreEnough) {
  CONFIGURED Run(MODEL_MULTISTATE, ANALYSIS_MCMC);
  const PRIOR& Prior = Run.Opt.RJPrior;
  // Without values of its own the prior starts in the middle of each range: 5 between 0 and 10,
  // and 60 between 20 and 100.
  Run.Type("rjhp uniform 0 10 20 100");
  EXPECT_THAT(Prior.DistVals, ElementsAre(5, 60));

  // The first rj switches the jump off, so that the second sets a new prior. The value 50 lies
  // outside 0 to 10 and is brought to 10, while 30 lies within 20 to 100 and stays.
  Run.Type("rj; rj gamma 50 30");
  EXPECT_TRUE(Run.Opt.UseRJMCMC && Prior.UseHP && Prior.Dist == DIST_GAMMA);
  EXPECT_THAT(Prior.DistVals, ElementsAre(10, 30));

  // One value needs only the first range.
  Run.Type("rj; rj exp 50");
  EXPECT_TRUE(Prior.UseHP && Prior.Dist == DIST_EXP);
  EXPECT_EQ(Prior.DistVals[0], 10);

  // The exponential prior kept only the first range. Gamma needs two, so the hyper prior is
  // dropped and the values stand as typed.
  Run.Type("rj; rj gamma 50 30");
  EXPECT_FALSE(Prior.UseHP);
  EXPECT_THAT(Prior.DistVals, ElementsAre(50, 30));
}

TEST(Stones, AFaultyCommandKeepsTheStonesAndNoWordsDropThem) {
  CONFIGURED Run(MODEL_MULTISTATE, ANALYSIS_MCMC);
  // The stones that the faulty commands must leave alone; their 100 iterations are checked again
  // after the last fault.
  Run.Type("stones 4 100");
  const std::string Convert = "Stones: could not convert ";
  ExpectRefused(Run,
                {{"stones 0 10", Convert + "0 to a valid number of stones.\n"},
                 {"stones 2 1e3", Convert + "1e3 to a valid number of itterations per stone.\n"},
                 {"stones 2 1", Convert + "1 to a valid number of iterations per stone \n"},
                 {"stones 2 10 0 1", Convert + "0 to a valid alpha.\n"},
                 {"stones 2 10 1 0", Convert + "0 to a valid beta.\n"},
                 {"stones 20 10 2000000 1000000", Convert + "2000000 to a valid alpha.\n"}});
  EXPECT_THAT(Run.Type("stones 2 10 0.3"), StartsWith("Stones takes the number of stones and"));

  // The median of Beta(0.4, 1) is 0.5^(1 / 0.4).
  ASSERT_TRUE(Run.Opt.Stones);
  EXPECT_EQ(Run.Opt.Stones->ItPerStone, 100);
  // The quantile of Beta(a, 1) at p is p^(1/a). With four stones, the power at index 1 is the one
  // at p = 0.5.
  EXPECT_NEAR(Run.Opt.Stones->Power.at(1), 0.1767766953, 1e-8);
  Run.Type("stones 4 100 0.05 1");
  // Here a is 0.05, so the power is 0.5^20, about 9.5e-7, and needs a much finer tolerance.
  EXPECT_NEAR(Run.Opt.Stones->Power.at(1), std::pow(0.5, 20), 1e-15);

  // Prints the same usage text as a wrong number of words, but this form also removes the stones.
  EXPECT_THAT(Run.Type("stones"), StartsWith("Stones takes the number of stones and"));
  EXPECT_FALSE(Run.Opt.Stones);
}

TEST(Steps, AValueEndsTheTuningAndNoneResumesIt) {
  CONFIGURED Run(MODEL_CON_RANDWALK, ANALYSIS_MCMC);
  // The -1 is refused, so 0.5 stays as the fixed step.
  Run.Type("datadev 0.5; datadev -1");
  EXPECT_TRUE(Run.Opt.FixDataDev && !Run.Opt.AutoTuneDD);
  EXPECT_EQ(Run.Opt.DataDev, 0.5);
  Run.Type("datadev");
  EXPECT_TRUE(!Run.Opt.FixDataDev && Run.Opt.AutoTuneDD);

  // Parameter names are case-sensitive. Once a value has been given, tuning is off even though no
  // parameter matched.
  EXPECT_EQ(Run.Type("ratedev Alpha 1"), "Could not find parameter Alpha\n");
  EXPECT_FALSE(Run.Opt.AutoTuneRD);
}

TEST(NodesOfInterest, AFaultyNodeIsNotAdded) {
  CONFIGURED Run(MODEL_MULTISTATE, ANALYSIS_ML);
  // Holds the name N for the first case and for the last, where n does not match it. Taxa may be
  // given by name or by number, and A is number 1, so "A 1" and "A A" both name a single taxon.
  Run.Type("addnode N A B");
  ExpectRefused(
      Run,
      {{"mrca N C D", "Node name N is allready is use please chose another or delete the node\n"},
       {"mrca M A 7", "Could not convert 7 to a valid taxa number\n"},
       {"mrca M A b", "Could not convert b to a valid taxa name\n"},
       {"mrca M A 1", "Command must supplie a name and two or more taxa numbers\n"},
       {"fossil F 0 A A",
        "Error: The fossil command take a node name, a state to fossilise in and a list of "
        "taxa that define the node of interest.\n"},
       {"fossil F x A B", "State x is invalid\n"},
       {"delnode n", "Could not find node n\n"}});
}

TEST(NodesOfInterest, AFossilOfTwoTraitsTakesACode) {
  CONFIGURED Run(MODEL_DISC_DEP, ANALYSIS_ML);
  // The codes stand for sets of the four state pairs: 0 to 3 allow one pair, 10 to 15 two and 20
  // to 23 three. So 12, used below, allows 0,0 and 1,1, while 5 is not a code.
  ExpectRefused(Run, {{"fossil F x A B", "Could not convert x to a valid Discrete state"},
                      {"fossil F 5 A B",
                       "Unknown discrete fossilisation sate.\nKnown values are\n"
                       "X\tLikilhood values unchanged\n-\tLikilhood set to zero\n\n"
                       "Symbol     0,0   0,1   1,0   1,1\n"
                       "0          X     -     -     -\n"
                       "1          -     X     -     -\n"
                       "2          -     -     X     -\n"
                       "3          -     -     -     X\n\n"
                       "10         X     X     -     -\n"
                       "11         X     -     X     -\n"
                       "12         X     -     -     X\n"
                       "13         -     X     X     -\n"
                       "14         -     X     -     X\n"
                       "15         -     -     X     X\n\n"
                       "20         X     X     X     -\n"
                       "21         X     X     -     X\n"
                       "22         X     -     X     X\n"
                       "23         -     X     X     X\n"}});
  Run.Type("fossil F 12 A B");
  EXPECT_EQ(Run.Opt.RecNodes.at(0).FossilState, 12);
}

TEST(TaxaCommands, ExclusionDropsTheNodesAndStopsAtTheFirstFault) {
  CONFIGURED Run(MODEL_MULTISTATE, ANALYSIS_ML);
  // Taxon 2 is B, so B is already gone when it is named again, and the command stops before it
  // reaches C. One taxon was removed, which is enough to drop the nodes, even though N holds only
  // C and D.
  EXPECT_EQ(Run.Type("addnode N C D; et 2 B C"),
            "Paramiter B cannot be converted to a valid taxa number of name\n");
  EXPECT_TRUE(Run.Opt.RecNodes.empty());
  // A goes, but removing C would leave D alone, so the command stops there and never reports x.
  // The taxa that remain keep their numbers 3 and 4.
  EXPECT_EQ(Run.Type("et A C x; taxainfo"),
            "There must be two or more taxa in a tree\nTaxa Info\n    3    C\n    4    D\n");
}

TEST(TaxaCommands, AnExclusionThatRemovesNothingKeepsTheNodes) {
  CONFIGURED Run(MODEL_MULTISTATE, ANALYSIS_ML);
  Run.Type("addnode N C D; fossil F 0 A B");
  // The fault comes before A is reached, so nothing has been removed and both nodes stay.
  ExpectRefused(Run,
                {{"et x A", "Paramiter x cannot be converted to a valid taxa number of name\n"}});
  EXPECT_EQ(Run.Opt.RecNodes.size(), 2U);

  // Removing A and B drops both nodes, which frees the name N for the new one.
  Run.Type("et A B; addnode N C D");
  ExpectRefused(Run, {{"et C", "There must be two or more taxa in a tree\n"}});
  EXPECT_EQ(Run.Opt.RecNodes.size(), 1U);
}

TEST(TaxaCommands, AFaultyErrorLineDoesNotStopTheOthers) {
  const SCRATCH Scratch;
  CONFIGURED Run(MODEL_CON_RANDWALK, ANALYSIS_ML);
  // Three words, an unknown taxon and an exponent are faults, and the empty line is skipped
  // without a message. Only the line for C is applied.
  WriteText("errors", "A 1 2\n\nE 1\nB 1e2\nC 0.5\n");
  EXPECT_EQ(Run.Type("adderr errors; er"),
            "AddErr: A 1 2 is not a valid line.\n"
            "AddErr: Each line should contain a  taxa name and standard error.\n"
            "AddErr: E is an invalid taxa name\n"
            "AddErr: Could not convert 1e2 to a valid error\n");
  // C is taxon 3, and its branch grows from 1 to 1.5. The two branches at the root, 1 and 3 in the
  // input, come out as 2 each with the same sum.
  EXPECT_EQ(TreeString(Run.Trees.Tree[0], 1), "((1:1.0,2:1.0):2.0,(3:1.5,4:1.0):2.0)");
}

// A later command may name the same file to read, and the final checks then refuse the run.
TEST(FileCommands, TheLogFileIsTriedAtOnceButNeitherMadeNorEmptied) {
  const SCRATCH Scratch;
  CONFIGURED Run(MODEL_MULTISTATE, ANALYSIS_ML);
  WriteText("m.bin", "models");
  // A link to a file that does not exist. Opening it for writing would create the target, which
  // the checks below rule out.
  std::filesystem::create_symlink("target", "link");
  // A refused name leaves the setting alone, and each accepted one replaces the last, so m.bin
  // remains at the end.
  EXPECT_EQ(Run.Type("logfile Out.txt; logfile no/folder; logfile link; logfile m.bin"),
            "Could not open file no/folder for writting\n");
  EXPECT_EQ(Run.Opt.LogFN, "m.bin");
  EXPECT_EQ(ReadText("m.bin"), "models");
  EXPECT_FALSE(std::filesystem::exists("Out.txt"));
  EXPECT_FALSE(std::filesystem::exists("target"));
  EXPECT_TRUE(std::filesystem::is_symlink("link"));
}

TEST(FileCommands, NoOutputGoesToAnInputOrToAnotherOutput) {
  const SCRATCH Scratch;
  CONFIGURED Run(MODEL_MULTISTATE, ANALYSIS_MCMC);
  // The run was built from strings and only carries the names t.trees and d.txt, so files with
  // those names are written here.
  WriteText("t.trees", "trees");
  WriteText("d.txt", "data");
  WriteText("m.bin", "models");
  WriteText("v.txt", "variable data");
  WriteText("e.txt", "A 0.5\n");
  // Links whose targets are still to be made: writing through them makes the target.
  std::filesystem::create_symlink("d.txt.log.txt", "to-log");
  std::filesystem::create_symlink("to-log", "to-to-log");
  std::filesystem::create_symlink(std::filesystem::absolute("s.nex"), "to-saved");
  // The outputs named so far are s.nex and the default log, d.txt.log.txt. Neither exists yet, but
  // both must already be guarded.
  Run.Type("savetrees s.nex; loadmodels m.bin; vardata v.txt; adderr e.txt");
  const auto Refused = [](const char* Name, const char* Holds) {
    return Format("Could not open file %s for writting, as it holds the %s\n", Name, Holds);
  };
  // Files are told apart by where a name leads, not by its spelling: ./v.txt is v.txt, and
  // to-to-log reaches the log through two links. The message repeats the name as typed.
  ExpectRefused(Run, {{"logfile d.txt", Refused("d.txt", "data")},
                      {"logfile m.bin", Refused("m.bin", "models to load")},
                      {"savetrees ./v.txt", Refused("./v.txt", "variable data")},
                      {"logfile ./t.trees", Refused("./t.trees", "trees")},
                      {"savetrees d.txt", Refused("d.txt", "data")},
                      {"savemodels t.trees", Refused("t.trees", "trees")},
                      {"savemodels d.txt.log.txt", Refused("d.txt.log.txt", "log")},
                      {"logfile s.nex", Refused("s.nex", "saved trees")},
                      {"savemodels ./s.nex", Refused("./s.nex", "saved trees")},
                      {"logfile e.txt", Refused("e.txt", "errors to add")},
                      {"savetrees ./e.txt", Refused("./e.txt", "errors to add")},
                      {"savetrees to-log", Refused("to-log", "log")},
                      {"savemodels to-to-log", Refused("to-to-log", "log")},
                      {"logfile to-saved", Refused("to-saved", "saved trees")}});
  // A refused command must not have opened its file for writing, which would have emptied it.
  EXPECT_EQ(ReadText("t.trees"), "trees");
  EXPECT_EQ(ReadText("d.txt"), "data");
  EXPECT_EQ(ReadText("m.bin"), "models");
  EXPECT_EQ(ReadText("v.txt"), "variable data");
  EXPECT_EQ(ReadText("e.txt"), "A 0.5\n");
  EXPECT_EQ(Run.Opt.SaveTrees, "s.nex");
  EXPECT_FALSE(Run.Opt.SaveModels);
}

}  // namespace
}  // namespace cladovex
