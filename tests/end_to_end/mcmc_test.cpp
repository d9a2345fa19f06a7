/*
 * Runs the program as a user would, with 2 as the second script entry to choose a Markov chain,
 * and compares its samples with answers found another way: numeric integrals, priors that the data
 * leave unchanged, simulated data, or a second run. Analyse hands back the main log as a table,
 * while stones, scaled trees, saved models and the schedule are read from files by fixed names, so
 * the run must come before the read. The iterations in a script include the burn-in, so burnin
 * 20000, sample 500 and iterations 40000 give 40 samples. Tolerances on sampled means allow for
 * chance, while counts and copied texts must agree exactly.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <map>

#include "foundation/format.h"
#include "input/trees.h"
#include "records/walks.h"
#include "support/fixtures.h"
#include "support/program.h"
#include "support/simulate.h"

namespace cladovex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// By the midpoint rule.
double Integral(const std::function<double(double)>& F, double From, double To, int Steps = 20000) {
  const double Width = (To - From) / Steps;
  double Sum = 0;
  // Taking the middle of a step keeps F from being called at From itself. At rates of 0 the
  // likelihood of the reversible jump test would divide 0 by 0.
  for (int Step = 0; Step < Steps; Step++) Sum += F(From + (Step + 0.5) * Width);
  return Sum * Width;
}

// A balanced tree on the taxa First to First + Count - 1.
std::string Clade(int First, int Count, double Length) {
  // Count must be a power of two, as both halves get Count / 2 taxa: a Count of 3 would lose its
  // last taxon, and 0 would never end.
  if (Count == 1) return std::to_string(First);
  return Format("(%s:%f,%s:%f)", Clade(First, Count / 2, Length).c_str(), Length,
                Clade(First + Count / 2, Count / 2, Length).c_str(), Length);
}

// The taxa are 0.5 apart and agree at four of five sites: 00, 00, 01, 11, 11.
const SAMPLE TwoSequences = {{"(1:0.25,2:0.25)"}, "A 0 0 0 1 1\nB 0 0 1 1 1\n"};

TEST(MCMC, PosteriorMeanAndMarginalLikelihoodMatchQuadrature) {
  const SCRATCH Scratch;
  // Likelihood times prior. With one rate both ways over a path of 0.5, the ends differ with
  // probability (1 - exp(-2 * Rate * 0.5)) / 2. Root states are weighed by 1, so no site brings a
  // factor of 1/2; the marginal likelihood, unlike the mean, would show one.
  const auto Joint = [](double Rate) {
    const double Differ = (1 - std::exp(-Rate)) / 2;
    return std::pow(1 - Differ, 4) * Differ * std::exp(-Rate / 2) / 2;
  };
  // Beyond 60 the prior is below 1e-13, so the cut-off tail does not matter.
  const double Marginal = Integral(Joint, 0, 60);
  const double Mean = Integral([&](double Rate) { return Rate * Joint(Rate); }, 0, 60) / Marginal;

  const RESULTS Log = Analyse(TwoSequences,
                              "1; 2; restrictall q01; prior q01 exp 2; burnin 2000; sample 50; "
                              "iterations 150000; stones 10 6000");
  EXPECT_NEAR(Log.Mean("q01"), Mean, 0.1);
  const std::string File = ReadText("data.log.txt.Stones.txt");
  const size_t Last = File.find("Log marginal likelihood:\t");
  // The estimate is the last word of the file, after the table of stones.
  EXPECT_NEAR(std::stod(MakeArgv(File.substr(Last)).back()), std::log(Marginal), 0.03);

  // The stones start where the chain of 150000 iterations stops, and the log must not run on into
  // them.
  EXPECT_THAT(File, HasSubstr("        Start It:                   150001\n"));
  const RESULTS Stones(File.substr(0, Last), "Stone No");
  EXPECT_THAT(Stones.Texts("N"), testing::AllOf(testing::SizeIs(10), testing::Each("4500")));
  // The fifth of ten stones lies halfway, and 0.5 to the power 2.5 is about 0.177.
  EXPECT_NEAR(Stones.Values("Power")[4], std::pow(0.5, 2.5), 1e-6);
  EXPECT_EQ(Log.Texts("Iteration").back(), "150000");
}

TEST(MCMC, DataThatSayNothingReturnTheHyperPriorAndTheTransformsPrior) {
  const SCRATCH Scratch;
  // On a star tree lambda has no effect.
  const RESULTS Star = Analyse({{"(1:1,2:1,3:2)"}, "A 1\nB 2\nC 4\n"},
                               "4; 2; lambda; burnin 0; sample 100; iterations 300000");
  const std::vector<double> Lambda = Star.Values("Lambda");
  // The chain writes 300000 / 100 = 3000 lines, and under a uniform prior from 0 to 1 a tenth of
  // them lie below 0.1.
  EXPECT_NEAR(std::ranges::count_if(Lambda, [](double X) { return X < 0.1; }) / 3000.0, 0.1, 0.025);

  // After such long branches the states are independent, at any rate.
  const RESULTS Far = Analyse({{"(1:1000000,2:1000000)"}, "A 0\nB 1\n"},
                              "1; 2; preset m1p; hyperprior q01 exp 1 5; burnin 0; sample 100; "
                              "iterations 300000");
  // The mean of the exponential prior is itself uniform from 1 to 5, so it averages 3, and so does
  // the rate drawn under it. The rate scatters more and gets the wider tolerance.
  EXPECT_NEAR(Far.Mean("q01-Mean"), 3, 0.12);
  EXPECT_NEAR(Far.Mean("q01"), 3, 0.3);
}

// Every model is as likely a priori, so each is visited in proportion to its marginal likelihood:
// for two rates, that of their being equal, different, or either of them 0.
TEST(MCMC, ReversibleJumpVisitsEachModelAsOftenAsItsPosteriorProbability) {
  const SCRATCH Scratch;
  // The two sequences under the rates 0 to 1 and 1 to 0, with each root state weighed by 1.
  const auto Lh = [](double Gain, double Loss) {
    // The factor shared by both chances of change over a branch of 0.25; expm1 keeps its digits
    // when the rates are tiny. With Gain and Loss both 1 it is 0.197, which is then P[0][1].
    const double Change = -std::expm1(-(Gain + Loss) * 0.25) / (Gain + Loss);
    const double P[2][2] = {{1 - Gain * Change, Gain * Change}, {Loss * Change, 1 - Loss * Change}};
    const auto Site = [&](int A, int B) { return P[0][A] * P[0][B] + P[1][A] * P[1][B]; };
    return std::pow(Site(0, 0), 2) * Site(0, 1) * std::pow(Site(1, 1), 2);
  };
  const auto Prior = [](double Rate) { return std::exp(-Rate / 2) / 2; };
  // The shares fix both rates from a single R, so the prior counts once: 1, 1 makes them equal,
  // and a share of 0 closes one.
  const auto OneRate = [&](double GainShare, double LossShare) {
    return Integral([&](double R) { return Lh(GainShare * R, LossShare * R) * Prior(R); }, 0, 60);
  };
  // Two free rates need a double integral, so the steps are cut to 400 each way, or 160000 points
  // in place of 400 million.
  const double Differ = Integral(
      [&](double Gain) {
        return Prior(Gain) *
               Integral([&](double Loss) { return Lh(Gain, Loss) * Prior(Loss); }, 0, 40, 400);
      },
      0, 40, 400);
  // The keys are the log's own text, with its leading quote and trailing space. Equal digits mean
  // a shared rate and Z a rate of 0, the gain first.
  const std::map<std::string, double> Marginal = {{"'0 0 ", OneRate(1, 1)},
                                                  {"'0 1 ", Differ},
                                                  {"'Z 0 ", OneRate(0, 1)},
                                                  {"'0 Z ", OneRate(1, 0)}};
  double Total = 0;
  for (const auto& [Model, Value] : Marginal) Total += Value;

  const WORDS Models =
      Analyse(TwoSequences, "1; 2; revjump exp 2; burnin 2000; sample 20; iterations 200000")
          .Texts("Model string");
  for (const auto& [Model, Value] : Marginal) {
    const auto Visits = std::ranges::count_if(Models, [&](const std::string& Seen) {
      // Numbering the two groups the other way round gives the same model.
      return Seen == Model || (Model == "'0 1 " && Seen == "'1 0 ");
    });
    EXPECT_NEAR(static_cast<double>(Visits) / std::ssize(Models), Value / Total, 0.04) << Model;
  }
}

TEST(MCMC, VariableRatesFindAFastCladeAndKeepTheTotalLength) {
  const SCRATCH Scratch;
  // The first 8 of 32 taxa differ twenty times as much as the others.
  RANDSTATES RS = CreateSeededRandStates(5);
  std::string Data;
  for (int No = 1; No <= 32; No++)
    Data += Format("%s %f\n", TaxonName(No).c_str(), RandNormal(RS, 0, No <= 8 ? 2 : 0.1));
  const RESULTS Log = Analyse({{Clade(1, 32, 1)}, Data},
                              "7; 2; varrates; burnin 20000; sample 500; iterations 40000");

  const TREES Scaled = LoadTrees("data.KT.trees");
  ASSERT_EQ(Scaled.NoOfTrees(), 40);
  double Fast = 0;
  for (const TREE& Tree : Scaled.Tree) {
    // A balanced tree of 32 tips has 32 + 16 + 8 + 4 + 2 = 62 branches of length 1, and scaling
    // must keep that sum.
    EXPECT_NEAR(SumNodeBL(Tree, *Tree.Root), 62, 1e-4);
    // NodeList[2] is the clade of the first 8 taxa, as the row for node 2 checked below confirms.
    // Dividing by the 40 trees makes Fast a mean.
    Fast += SumNodeBL(Tree, *Tree.NodeList[2]) / 40;
  }
  EXPECT_GT(Fast, 45);  // of 14 in the tree as given

  const std::string Scalings = ReadText("data.KT.txt");
  EXPECT_THAT(Scalings, HasSubstr("\n2\t1.000000\t8\t1\t2\t3\t4\t5\t6\t7\t8\t\n"));
  const WORDS Row = MakeArgv(MakeArgvChar(Scalings, '\n').back());
  EXPECT_EQ(Row[1], Log.Texts("Lh").back());
  // The last row belongs to the last sample, and each scaling adds four words to its seven fixed
  // ones.
  EXPECT_EQ(Row.size(), 7 + 4 * Log.Values("No VarRates").back());
}

TEST(MCMC, VariableRatesTreesKeepTheNamesOfTheTaxa) {
  const SCRATCH Scratch;
  // In NEXUS a doubled quote inside a quoted name stands for one quote, so the third name is
  // 'quoted' with its quotes, while the outer ones are dropped.
  WriteText("trees",
            "#NEXUS\nbegin trees;\ntranslate\n1 'two  blanks',\n2 'x',\n3 '''quoted''',\n4 D;\n"
            "tree t = ((1:1,2:1):1,(3:1,4:1):1);\nend;\n");
  WriteText("data", "'two  blanks' 1\n'x' 2.5\n'''quoted''' 0.3\nD 4\n");
  ASSERT_EQ(
      RunCladovex("trees data", "7; 2; varrates; burnin 0; sample 10; iterations 100; run").Status,
      0);
  const TREES Scaled = LoadTrees("data.KT.trees");
  std::vector<std::string> Names;
  for (const auto& Taxa : Scaled.Taxa) Names.push_back(Taxa->Name);
  EXPECT_EQ(Names, (std::vector<std::string>{"two  blanks", "x", "'quoted'", "D"}));
}

TEST(MCMC, SavedModelsGiveTheSameLikelihoodsWhenLoaded) {
  const SCRATCH Scratch;
  const std::string Length = "; burnin 0; sample 50; iterations 500";
  for (const auto& [Sample, Model] : std::vector<std::pair<SAMPLE, std::string>>{
           {RandomSample(8, 2, "01"), "3; 2; covarion; kappa; gamma 2; pis emp"},
           {RandomSample(8, 1, "012"), "1; 2; rmodel"},
           {RandomSample(8, 2, ""), "5; 2; lambda; delta"},
           {RandomSample(8, 2, ""), "7; 2; kappa; ou"}}) {
    const WORDS Saved = Analyse(Sample, Model + Length + "; savemodels m").Texts("Lh");
    const RESULTS Loaded = Analyse(Sample, Model + Length + "; loadmodels m");
    // The loop below indexes ten lines, so a shorter log has to stop the test here.
    ASSERT_EQ(Loaded.Lines.size(), 10);
    for (size_t Line = 0; Line < 10; Line++)
      EXPECT_EQ(Loaded.Texts("Lh")[Line], Saved.at(std::stoi(Loaded.Texts("Model No")[Line])))
          << Model;
  }
}

TEST(MCMC, LoadedModelsPredictAMissingValue) {
  const SCRATCH Scratch;
  // y = 1 + 2 x, give or take 0.1.
  SAMPLE Sample = {{Clade(1, 16, 0.5)}, ""};
  // As 7 and 16 share no factor, No * 7 % 16 takes the values 0 to 15 once each.
  for (int No = 1; No <= 16; No++)
    Sample.Data += Format("%s %f %d\n", TaxonName(No).c_str(),
                          1 + 2 * (No * 7 % 16) + (No % 3 - 1) * 0.1, No * 7 % 16);
  Analyse(Sample, "6; 2; burnin 10000; sample 100; iterations 30000; savemodels m");
  // Taxon A has x = 7 and no noise, so its hidden value is 1 + 2 * 7 = 15. It is hidden only after
  // the models are saved.
  Sample.Data.replace(0, Sample.Data.find('\n'), "A ? 7");
  EXPECT_NEAR(Analyse(Sample, "6; 2; burnin 5000; sample 100; iterations 30000; loadmodels m")
                  .Mean("Est A - Dep"),
              15, 0.25);
}

TEST(MCMC, EqualTreesGivesEveryTreeItsSamplesWhateverTheBurnIn) {
  const SCRATCH Scratch;
  const SAMPLE Sample = RandomSample(5, 1, "01", 3);
  for (const char* BurnIn : {"0", "1", "3", "50"}) {
    const std::string Script =
        Format("1; 2; iterations 3; sample 1; burnin %s; equaltrees ", BurnIn);
    EXPECT_THAT(Analyse(Sample, Script + "0").Values("Tree No"),
                ElementsAre(1, 1, 1, 2, 2, 2, 3, 3, 3));
    // The number after equaltrees is a burn-in for each tree: 1 drops the first of three
    // iterations, whatever burnin says, even 50.
    EXPECT_THAT(Analyse(Sample, Script + "1").Values("Iteration"), ElementsAre(2, 3, 2, 3, 2, 3));
  }
}

TEST(MCMC, AChainWithNothingToProposeWritesItsLinesWithAFiniteHarmonicMean) {
  const SCRATCH Scratch;
  const RESULTS Log = Analyse(RandomSample(40, 40, "01"),
                              "1; 2; restrictall 1; burnin 10; sample 10; iterations 40");
  EXPECT_THAT(Log.Values("Iteration"), ElementsAre(20, 30, 40));
  // exp(-1000) is 0 in a double, so a harmonic mean taken outside logarithms would not be finite.
  // As the likelihood never changes, the mean must equal it.
  EXPECT_LT(Log.Mean("Lh"), -1000);
  EXPECT_EQ(Log.Texts("Harmonic Mean"), Log.Texts("Lh"));
}

TEST(MCMC, TheScheduleFileShowsStepsTunedIntoTheirWindow) {
  const SCRATCH Scratch;
  Analyse(RandomSample(12, 2, ""),
          "6; 2; kappa; schedule; burnin 20000; sample 500; iterations 40000");
  const std::string File = ReadText("data.log.txt.Schedule.txt");
  EXPECT_THAT(File,
              testing::StartsWith(
                  "Rate\t90.00\nKappa\t10.00\nRate Tried\t% Accepted\tKappa Tried\t% Accepted\t"
                  "Rate Dev - Alpha\tRate Acc - Alpha\tRate Dev - Beta Trait 1\t"
                  "Rate Acc - Beta Trait 1\tKappa Dev\tkappa Acc\tSample Ave Acceptance\t"
                  "Total Ave Acceptance\t\n"));
  const RESULTS Schedule(File, "Rate Tried");
  EXPECT_EQ(Schedule.Lines.size(), 40);
  // One proposal is made per iteration, so the tries in a period of 500 add up to 500.
  EXPECT_DOUBLE_EQ(Schedule.Mean("Rate Tried") + Schedule.Mean("Kappa Tried"), 500);
  EXPECT_NEAR(Schedule.Mean("Rate Acc - Alpha"), 0.3, 0.1);
  EXPECT_NEAR(Schedule.Mean("Rate Acc - Beta Trait 1"), 0.3, 0.1);
}

}  // namespace
}  // namespace cladovex
