#include "foundation/team.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "foundation/threaded.h"

namespace cladovex {

TEAM::TEAM(double Nanoseconds, int Cores) {
  // Opening a region costs some microseconds even on an idle machine.
  constexpr double LeastShare = 100'000;
  const double Most = std::min(Cores, GetMaxThreads());
  Threads = static_cast<int>(std::clamp(Nanoseconds / LeastShare, 1.0, Most));
}

void TEAM::Record(bool Alone, double Seconds) {
  constexpr double MostCredit = 0.05;  // forgives a hiccup, but not a machine that has filled up
  constexpr double TrialShare = 0.02;  // of its time, a run may lose to trying the team again
  // The team's first run also moves its threads to their processors, where they write their rows
  // for the first time: costs that no later run pays.
  if (!Alone && !Started) {
    Started = true;
    return;
  }
  if (Alone) AloneSeconds = Seconds;
  const double Gain = Alone ? TrialShare * Seconds : AloneSeconds - Seconds;
  Balance = std::min(Balance + Gain, MostCredit);
  if (Alone) return;
  // A hiccup, such as a thread that the system started beside another and has not yet moved, can
  // make a few runs slow where later ones are fast: two runs of 15 ms, where later ones took 0.2,
  // for 120 sites of 92 taxa. Held against the team in full, they kept it standing down for a
  // thousand runs. After L losing runs in a row the debt is at most what 2^L runs alone repay, so
  // that a loss is repaid in full only where the team goes on losing, as on a machine that has
  // filled up.
  constexpr int MostDoublings = 30;
  LossesInARow = Gain < 0 ? std::min(LossesInARow + 1, MostDoublings) : 0;
  const double MostDebt = std::ldexp(TrialShare * AloneSeconds, LossesInARow);
  Balance = std::max(Balance, -MostDebt);
}

// A run alone is timed by the processor time that it got, so that being interrupted does not set
// the team too easy a mark.
double TEAM::Clock(bool Alone) {
  if (!Alone) return GetSeconds();
  std::timespec Now = {};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
  return static_cast<double>(Now.tv_sec) + 1e-9 * static_cast<double>(Now.tv_nsec);
}

}  // namespace cladovex
