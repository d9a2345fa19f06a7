// The threads that share one recurring piece of work, when and while that is faster.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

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
    if (Alone && !Launched) return RunAloneAmongNewThreads(Work);
    const double Start = Clock(Alone);
    if (Alone) {
      Work();
    } else {
      const bool Starts = !Started;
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
  // The OpenMP runtime's threads spin while they wait for each other, unless it runs more threads
  // than there are processors, and a thread started beside its starter waits behind the spinning
  // starter (see PROCESSORS::MoveTo). Started in a region of one thread more than the processors,
  // the threads wait without spinning until all have started; later regions, of fewer threads,
  // spin again. For 120 sites of 92 taxa on an idle machine of 15 processors, the first five runs
  // of a team of eight took 2.0 to 2.3 ms so; without, 1.6 in three processes of eight and 3.6 to
  // 5.0 in the others.
  //
  // The calling thread then makes the first run alone inside that region, in a region of its own,
  // to which the work's loops belong, while the threads just started wait at the end of theirs.
  // This runtime gives no thread its work until all have started, which OpenMP does not promise and
  // on which only the times depend: the run follows their start and does not overlap it, but the
  // team's first run took 0.3 to 0.5 ms so, against 1.0 to 1.6 where it started the threads itself.
  // Only the run's own time is its mark, not that of starting them.
  void RunAloneAmongNewThreads(const auto& Work) {
    Launched = true;
#pragma omp parallel num_threads(GetMaxThreads() + 1)
    if (GetThreadNo() == 0) {
      const double Start = Clock(true);
#pragma omp parallel num_threads(1)
      Work();
      Record(true, Clock(true) - Start);
    }
  }

  static double Clock(bool Alone);

  int Threads = 1;
  double AloneSeconds = 0;  // of the last run alone
  double Balance = 0;       // the seconds that the team has lately gained over that
  int LossesInARow = 0;     // of the team's runs against the last alone
  bool Launched = false;    // the threads, by the first run
  bool Started = false;     // the first run together is over
};

// The turns 0 to Count - 1 of a loop, dealt out among a team's threads in one block each, as a
// static schedule deals them, except that a thread that has taken all of its own block goes on to
// take the turns still left in the others'. Here up to half the threads of a team of eight often
// ran 40 to 60% slower than the rest for a whole process, on processors that the host kept busy.
// For 120 sites of 92 taxa, in twelve processes whose runs took the two in turn, a run took 99 to
// 145 us with a static schedule and 94 to 120 so, and in the three where no thread was slow 99 to
// 100 against 94 to 99. Every turn taken from one counter that all threads share cost 3 to 12 us a
// run more than this, as the threads waited on the counter's line.
class SHARES {
 public:
  // One block, which a thread alone takes in order.
  SHARES() : SHARES(1) {}
  explicit SHARES(int Threads) : Blocks(std::max(Threads, 1)) {}

  // Outside the region, before every loop.
  void Deal(int Count) {
    const int Threads = static_cast<int>(Blocks.size());
    const auto Start = [&](int No) {
      return static_cast<int>(static_cast<std::int64_t>(No) * Count / Threads);
    };
    for (int No = 0; No < Threads; No++) {
      Blocks[No].Next.store(Start(No), std::memory_order_relaxed);
      Blocks[No].End = Start(No + 1);
    }
  }

  // Calls Take(Turn) once for each turn, on the thread that comes to it first. A thread alone takes
  // them in order. The turns' results are seen by the others only after a barrier, as with a loop
  // of the region's own.
  void Run(const auto& Take) {
    const int Threads = static_cast<int>(Blocks.size());
    const int Own = GetThreadNo() % Threads;
    for (int Block = 0; Block < Threads; Block++) {
      BLOCK& From = Blocks[(Own + Block) % Threads];
      // Read before it is taken: a block already empty is not written again.
      while (From.Next.load(std::memory_order_relaxed) < From.End) {
        const int Turn = From.Next.fetch_add(1, std::memory_order_relaxed);
        if (Turn >= From.End) break;
        Take(Turn);
      }
    }
  }

 private:
  static constexpr size_t CacheLine = 64;

  // Each on a line of its own, which only its owner writes until others come to take from it.
  struct alignas(CacheLine) BLOCK {
    std::atomic<int> Next = 0;
    int End = 0;
  };

  std::vector<BLOCK> Blocks;
};

}  // namespace cladovex
