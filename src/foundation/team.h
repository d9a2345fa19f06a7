// The threads that share one recurring piece of work, when and while that is faster.
#pragma once

#include "foundation/threaded.h"

namespace cladovex {

// Threads that wait for each other on a busy machine can be a hundred times slower than one, so a
// team times itself and stands down when it loses. That decides only the speed, never a result.
class TEAM {
 public:
  TEAM() = default;

  // At most Cores threads, for work that takes one thread about Nanoseconds.
  TEAM(double Nanoseconds, int Cores);

  int Size() const { return Threads; }

  // Calls Work on every thread, or on the calling one alone. Work shares itself out with
  // `#pragma omp for`, and must not throw.
  void Run(const auto& Work) {
    if (Threads == 1) return Work();
    const bool Alone = StandsDown();
    const double Start = Clock(Alone);
    if (Alone) {
      Work();
    } else {
      const bool Starts = !Started;
      if (Starts) StartThreads();
      const PROCESSORS Processors = Starts ? PROCESSORS::FromHere() : PROCESSORS();
#pragma omp parallel num_threads(Threads)
      {
        if (Starts) Processors.MoveTo(GetThreadNo());
        Work();
      }
    }
    Record(Alone, Clock(Alone) - Start);
  }

  // The first run is always alone, to have a time to beat.
  bool StandsDown() const { return Balance < 0 || AloneSeconds == 0; }
  void Record(bool Alone, double Seconds);

 private:
  static void StartThreads();
  static double Clock(bool Alone);

  int Threads = 1;
  double AloneSeconds = 0;  // of the last run alone
  double Balance = 0;       // the seconds that the team has lately gained over that
  int LossesInARow = 0;     // of the team's runs against the last alone
  bool Started = false;     // by the first run together
};

}  // namespace cladovex
