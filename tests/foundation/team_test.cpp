#include "foundation/team.h"

#include <gtest/gtest.h>

#include "foundation/threaded.h"

namespace cladovex {
namespace {

TEST(Team, IsNoLargerThanTheWorkTheCoresOrTheMachine) {
  EXPECT_EQ(TEAM(50'000, 8).Size(), 1);
  EXPECT_EQ(TEAM(1e12, 1).Size(), 1);
  EXPECT_EQ(TEAM(1e12, 100000).Size(), GetMaxThreads());
}

// The times are made up: the work takes a millisecond alone.
TEST(Team, StandsDownOnABusyMachineAndComesBackWhenItIsIdle) {
  TEAM Team(1e6, 8);
  const auto MeanSeconds = [&](double Together) {
    constexpr int Runs = 100000;
    double Total = 0;
    for (int Run = 0; Run < Runs; Run++) {
      const bool Alone = Team.StandsDown();
      Team.Record(Alone, Alone ? 0.001 : Together);
      Total += Alone ? 0.001 : Together;
    }
    return Total / Runs;
  };
  EXPECT_LT(MeanSeconds(0.0002), 0.00021);
  EXPECT_LT(MeanSeconds(0.05), 0.00105);
  EXPECT_LT(MeanSeconds(0.0002), 0.00025);
}

// Threads that have only just started run slowly for a while: the team is soon tried again, where
// repaying their first runs in full would keep it standing down for many hundreds of runs.
TEST(Team, TriesAgainSoonAfterItsFirstRunsWereSlow) {
  TEAM Team(1e6, 8);
  int TeamRuns = 0;
  double Total = 0;
  for (int Run = 0; Run < 200; Run++) {
    const bool Alone = Team.StandsDown();
    const double Seconds = Alone ? 0.001 : TeamRuns++ < 3 ? 0.015 : 0.0002;
    Team.Record(Alone, Seconds);
    Total += Seconds;
  }
  EXPECT_LT(Total / 200, 0.0005);
}

}  // namespace
}  // namespace cladovex
