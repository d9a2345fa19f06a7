/*
 * Checks how the MCMC schedule shares out proposals and how step sizes are tuned. The first tests
 * build a schedule from typed commands and compare its frequencies, or the steps in Run.Opt, with
 * expected values; the last feeds AutoTuneNextRD pairs of step and acceptance directly.
 * CreatSchedule draws from the random state it is given, so a test that predicts its steps must
 * copy that state first.
 */
#include "inference/mcmc/schedule.h"

#include <gtest/gtest.h>

#include <map>

#include "support/analysis.h"
#include "support/simulate.h"

namespace cladovex {
namespace {

TEST(Schedule, SharesOutTheProposalsThatTheRunCanMake) {
  const SAMPLE One = RandomSample(6, 2, "01"), Three = RandomSample(6, 2, "01", 3);
  struct CASE {
    MODEL Model;
    SAMPLE Sample;
    const char* Commands;
    // Relative weights, divided by their total below: 7, 2 and 1 become 0.7, 0.2 and 0.1. A kind
    // left out must have frequency 0, so an empty map never divides by its zero total.
    std::map<std::string, double> Weights;
  };
  for (const auto& [Model, Sample, Commands, Weights] : std::vector<CASE>{
           {MODEL_DISC_DEP, One, "covarion; kappa", {{"Rate", 7}, {"CV", 2}, {"Kappa", 1}}},
           {MODEL_DISC_DEP, Three, "gamma 2", {{"Rate", 9}, {"Gamma", 1}, {"Tree Move", 1}}},
           {MODEL_DISC_DEP, Three, "restrictall 1; equaltrees 5", {}},
           {MODEL_DISC_DEP,
            One,
            "restrictall q12; revjumphp exp 0 9",
            {{"Rate", 9}, {"Prior Change", 1}}},
           {MODEL_DISC_HETERO,
            {{"(1:1,2:1,3:1)"}, "A 0 ?\nB 1 0\nC 0 1\n"},
            "revjump exp 1; kappa",
            {{"Rate", 0.5}, {"Kappa", 1}, {"Jump", 1}, {"Est Data", 5}, {"Change Hetero", 4}}},
           {MODEL_CONTRAST,
            RandomSample(6, 1, ""),
            "varrates; lambda",
            {{"Rate", 0.5},
             {"Labda", 1},
             {"KT Add / Remove", 5},
             {"KT Move", 0.5},
             {"KT Change Scale", 4}}}}) {
    PREPARED Run(Model, ANALYSIS_MCMC, Sample, Commands);
    const SCHEDULE Schedule = CreatSchedule(Run.Opt, Run.Rates.RS);
    double Total = 0;
    for (const auto& Entry : Weights) Total += Entry.second;
    for (int Kind = 0; Kind < NoOfOpts; Kind++) {
      const auto Weight = Weights.find(ProposalName(static_cast<PROPOSAL>(Kind)));
      EXPECT_NEAR(Schedule.Freq[Kind], Weight == Weights.end() ? 0 : Weight->second / Total, 1e-12)
          << Commands << ", kind " << Kind;
    }
  }
}

TEST(Schedule, AStepStaysAboveZeroAndWithinItsRangeHoweverLongItIsPushed) {
  PREPARED Run(MODEL_DISC_DEP, ANALYSIS_MCMC, RandomSample(6, 2, "01"), "kappa");
  SCHEDULE Schedule = CreatSchedule(Run.Opt, Run.Rates.RS);
  const auto Push = [&](bool Accepted) {
    for (int Period = 0; Period < 4000; Period++) {
      for (int Try = 0; Try < 10; Try++) {
        Schedule.Op = Try < 5 ? PROPOSAL::Rate : PROPOSAL::Kappa;
        UpDateShedAcc(Schedule, Accepted);
      }
      UpDateSchedule(Run.Opt, Schedule, Run.Rates.RS);
      BlankSchedule(Schedule);
    }
  };
  Push(false);
  EXPECT_TRUE(RANGE({1e-300, 1e-20}).Holds(Run.Opt.RateDev)) << Run.Opt.RateDev;
  // Starts from the tiny step that the refusals left, so it also shows that tuning can climb back
  // from there to the upper limits.
  Push(true);
  EXPECT_EQ(Run.Opt.RateDev, 1000);
  EXPECT_EQ(Run.Opt.KappaDev, 3);
}

TEST(Schedule, StartsEachStepAtItsDrawEvenBeyondWhereTuningStops) {
  for (const int Seed : {1, 2, 3, 4, 5}) {
    PREPARED Run(MODEL_DISC_DEP, ANALYSIS_MCMC, RandomSample(6, 2, "01"),
                 "kappa; seed " + std::to_string(Seed));
    RANDSTATES Draws = Run.Rates.RS;
    CreatSchedule(Run.Opt, Run.Rates.RS);
    // The rate step must be drawn before the kappa step, as CreatSchedule does. A draw reaches up
    // to 10, while tuning stops kappa at 3.
    const double RateStep = 10 * RandDouble(Draws);
    EXPECT_EQ(Run.Opt.RateDevPerParm[0], RateStep) << Seed;
    EXPECT_EQ(Run.Opt.KappaDev, 10 * RandDouble(Draws)) << Seed;
  }
}

TEST(AutoTune, FollowsTheLineThroughItsMemoryOrScalesBlindly) {
  RANDSTATES RS = CreateSeededRandStates(1);
  AUTOTUNE Line, Flat;
  for (int Call = 0; Call < AUTOTUNE::Memory; Call++) {
    // Points on one falling line, from step 6 at acceptance 0.2. Until the memory is full, the
    // step comes back unchanged.
    const double Acceptance = 0.2 + Call / 1000.0, Step = 10 - 20 * Acceptance;
    ASSERT_EQ(AutoTuneNextRD(Line, RS, Step, Acceptance), Step);
    AutoTuneNextRD(Flat, RS, Step, 0.25);
  }
  // The line gives step 4 at acceptance 0.3, the rate aimed for.
  EXPECT_NEAR(AutoTuneNextRD(Line, RS, 2, 0.4), 4, 1e-9);
  EXPECT_TRUE(RANGE({2, 4}).Holds(AutoTuneNextRD(Line, RS, 2, 0.5)));
  // Equal acceptances give no slope to follow. As 0.25 is below 0.3, the step may only shrink, at
  // most by half.
  EXPECT_TRUE(RANGE({1, 2}).Holds(AutoTuneNextRD(Flat, RS, 2, 0.25)));
}

}  // namespace
}  // namespace cladovex
