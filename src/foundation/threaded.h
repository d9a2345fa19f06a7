// The OpenMP runtime and the wall clock.
#pragma once

namespace cladovex {

// The calling thread's number in its parallel region; 0 outside any.
int GetThreadNo();

// The number of processors.
int GetMaxThreads();

void SetNoOfThreads(int NoOfThreads);

// How many threads, at most Cores, are worth starting for work that takes one thread about
// Nanoseconds. It decides only the speed, never a result.
int TeamSize(double Nanoseconds, int Cores);

// Runs Work on every thread of a team; Work shares itself out with `#pragma omp for` and must not
// throw. A team of one opens no region.
void RunOnTeam(int Team, const auto& Work) {
  if (Team == 1) return Work();
#pragma omp parallel num_threads(Team)
  Work();
}

double GetSeconds();

}  // namespace cladovex
