#include "foundation/team.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <numeric>
#include <span>
#include <thread>
#include <vector>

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

TEST(Team, DoesNotHoldTheRunThatStartsItsThreadsAgainstIt) {
  TEAM Team(1e6, 8);
  Team.Record(true, 0.001);
  Team.Record(false, 0.015);
  EXPECT_FALSE(Team.StandsDown());
  Team.Record(false, 0.015);
  EXPECT_TRUE(Team.StandsDown());
}

// The first run, alone, shares its region with the threads that it starts: its loops must still
// be its own, each turn taken once, by the calling thread.
TEST(Team, TakesEveryTurnOnceAloneAndTogether) {
  TEAM Team(1e12, 4);
  ASSERT_GT(Team.Size(), 1) << "needs a machine of two processors or more";
  for (const bool Alone : {true, false}) {
    EXPECT_EQ(Team.StandsDown(), Alone);
    std::vector<int> Turns(1000), Thread(1000, -1);
    Team.Run([&] {
#pragma omp for schedule(static)
      for (int Turn = 0; Turn < 1000; Turn++) {
        Turns[Turn]++;
        Thread[Turn] = GetThreadNo();
      }
    });
    EXPECT_EQ(std::ranges::count(Turns, 1), 1000) << Alone;
    EXPECT_EQ(std::ranges::count(Thread, 0) == 1000, Alone);
  }
}

TEST(Shares, GiveAThreadAloneEveryTurnInOrder) {
  SHARES One, Four(4);
  for (SHARES* Shares : {&One, &Four}) {
    for (const int Count : {0, 3, 1001}) {
      std::vector<int> Order, Expected(Count);
      std::iota(Expected.begin(), Expected.end(), 0);
      Shares->Deal(Count);
      Shares->Run([&](int Turn) { Order.push_back(Turn); });
      EXPECT_EQ(Order, Expected) << Count;
    }
  }
}

// The thread that takes the first turn, thread 0's unless it starts late, is held there until
// every other turn is taken: the others must take the rest of the first block.
TEST(Shares, TakeEveryTurnOnceAndTheTurnsOfAThreadThatIsHeldUp) {
  constexpr int Count = 1000;
  const int Threads = std::min(4, GetMaxThreads());
  ASSERT_GT(Threads, 1) << "needs a machine of two processors or more";
  SHARES Shares(Threads);
  std::vector<int> Taken(Count), By(Count, -1);
  std::atomic<int> NoTaken = 0;
  bool Released = false;
  Shares.Deal(Count);
#pragma omp parallel num_threads(Threads)
  Shares.Run([&](int Turn) {
    Taken[Turn]++;
    By[Turn] = GetThreadNo();
    NoTaken++;
    if (Turn != 0) return;
    const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (NoTaken < Count && std::chrono::steady_clock::now() < Deadline)
      std::this_thread::yield();
    Released = NoTaken == Count;
  });
  EXPECT_EQ(std::ranges::count(Taken, 1), Count);
  EXPECT_TRUE(Released);
  const std::span<const int> RestOfFirst = std::span(By).subspan(1, Count / Threads - 1);
  EXPECT_EQ(std::ranges::count(RestOfFirst, By[0]), 0);
}

TEST(Processors, LeaveAMovedThreadFreeToRunAnywhereItMayBefore) {
  const auto Allowed = [] {
    cpu_set_t Set;
    CPU_ZERO(&Set);
    EXPECT_EQ(sched_getaffinity(0, sizeof Set, &Set), 0);
    return Set;
  };
  const cpu_set_t Before = Allowed();
  const PROCESSORS Processors = PROCESSORS::FromHere();
  for (int No = 0; No < 4; No++) {
    Processors.MoveTo(No);
    const cpu_set_t After = Allowed();
    EXPECT_TRUE(CPU_EQUAL(&Before, &After)) << No;
  }
}

}  // namespace
}  // namespace cladovex
