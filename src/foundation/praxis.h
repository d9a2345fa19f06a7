// Minimisation without derivatives by the principal-axis method (Brent 1973, chapter 7).
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "foundation/RandLib.h"
#include "foundation/matrix.h"

namespace cladovex {

// It may rewrite the point, to clamp it for instance. The search keeps such a change only at its
// start and after a random step.
using OBJECTIVE = std::function<double(std::span<double> Point)>;

// One run. The lower-case fields carry Brent's names.
struct PRAXSTATE {
  OBJECTIVE MinFunc;
  std::span<double> X;       // the caller's vector: the start, and in the end the best point
  RANDSTATES* RS = nullptr;  // the caller's stream, for the random steps
  int PrintLevel = 2;        // from 0, silent, to 3
  bool Illc = false;         // the problem looks ill-conditioned, so steps start at random
  int Ktm = 1;               // the run stops when kt exceeds it
  int MaxFun = 0;            // if positive, the run stops after the cycle in which nl exceeds it

  int nl = 0;        // line searches
  int nf = 0;        // evaluations of the objective
  int kt = 0;        // successive steps without progress
  double fx = 0;     // the objective at X
  double ldt = 0;    // the length of recent steps
  double ldfac = 0;  // the most that ldt shrinks in a step
  double t2 = 0;     // the tolerance, scaled by the length of X

  MATRIX v;               // the directions of search, one in each row
  std::vector<double> d;  // the curvature along each
  double dmin = 0;        // the least of them after the last cycle
  std::vector<double> z;  // the last random step along each

  // The ends of the last two cycles, through which a curved valley is followed.
  std::vector<double> q0;
  std::vector<double> q1;
  double qd0 = 0;  // the distance from q0 to q1
  double qd1 = 0;  // the distance from q1 to the end of this cycle
  double qf1 = 0;  // the objective at q1

  std::vector<double> Trial;  // where a line search evaluates the objective

  int NoOfVars() const { return static_cast<int>(X.size()); }
};

// X and RS must outlive the state. With one variable only MaxFun ends a run, so it must be
// positive.
PRAXSTATE IntiPraxis(OBJECTIVE MinFunc, std::span<double> X, RANDSTATES& RS, int PrintLevel,
                     bool Illc, int Ktm, int MaxFun);

// Moves X to a local minimum and returns the objective there.
double praxis(PRAXSTATE& State);

}  // namespace cladovex
