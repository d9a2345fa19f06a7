#include "foundation/threaded.h"

#include <omp.h>
#include <sched.h>

#include <algorithm>

namespace cladovex {

int GetThreadNo() { return omp_get_thread_num(); }

int GetNoOfThreads() { return omp_get_num_threads(); }

int GetMaxThreads() { return omp_get_num_procs(); }

void SetNoOfThreads(int NoOfThreads) { omp_set_num_threads(NoOfThreads); }

double GetSeconds() { return omp_get_wtime(); }

PROCESSORS PROCESSORS::FromHere() {
  PROCESSORS Processors;
  cpu_set_t Allowed;
  CPU_ZERO(&Allowed);
  if (sched_getaffinity(0, sizeof Allowed, &Allowed) != 0) return Processors;
  std::vector<int>& List = Processors.List;
  for (int CPU = 0; CPU < CPU_SETSIZE; CPU++)
    if (CPU_ISSET(CPU, &Allowed)) List.push_back(CPU);
  std::rotate(List.begin(), std::find(List.begin(), List.end(), sched_getcpu()), List.end());
  return Processors;
}

// A system may start a thread on the processor of the thread that started it, where it waits for
// the scheduler's next tick while the other spins at a barrier, and may leave the two there for
// many ticks. On an idle machine of 15 processors, a team of eight on 120 sites of 92 taxa took 10
// to 16 ms for its first run and 0.12 to 0.16 ms for later ones; with its threads moved, 1.6 to
// 2.4 ms and 0.10 to 0.12. Binding a thread to one processor for a moment moves it there at once;
// freeing it again leaves the system to balance a busy machine.
void PROCESSORS::MoveTo(int No) const {
  if (List.empty() || List[No % List.size()] == sched_getcpu()) return;
  cpu_set_t One;
  cpu_set_t Allowed;
  CPU_ZERO(&One);
  CPU_ZERO(&Allowed);
  CPU_SET(List[No % List.size()], &One);
  for (const int CPU : List) CPU_SET(CPU, &Allowed);
  if (sched_setaffinity(0, sizeof One, &One) == 0) sched_setaffinity(0, sizeof Allowed, &Allowed);
}

}  // namespace cladovex
