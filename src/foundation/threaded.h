// The OpenMP runtime and the wall clock.
#pragma once

#include <vector>

namespace cladovex {

// The calling thread's number in its parallel region; 0 outside any.
int GetThreadNo();

// The number of threads in the calling thread's parallel region; 1 outside any.
int GetNoOfThreads();

// The number of processors.
int GetMaxThreads();

void SetNoOfThreads(int NoOfThreads);

double GetSeconds();

// The processors that the process may run on, counted from the calling thread's.
class PROCESSORS {
 public:
  static PROCESSORS FromHere();

  // Moves the calling thread onto the No-th processor, counted round, and leaves it free to move
  // on as the system sees fit. Thread No of a team moves to the No-th, each to its own.
  void MoveTo(int No) const;

 private:
  std::vector<int> List;
};

}  // namespace cladovex
