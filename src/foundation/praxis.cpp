#include "foundation/praxis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "foundation/linalg.h"
#include "foundation/minfit.h"

namespace cladovex {
namespace {

constexpr double MachEps = 1e-8;  // the relative precision assumed of the objective
constexpr double M2 = 1e-4;       // its square root
constexpr double M4 = 1e-2;       // its fourth root
constexpr double Small = MachEps * MachEps;
constexpr double VSmall = Small * Small;
constexpr double Large = 1 / Small;
constexpr double VLarge = 1 / VSmall;
constexpr double Tol = 2e-16;
constexpr double MaxStep = 1;
constexpr double Scaling = 1;  // the axes are never rescaled

// In place of a direction: the parabola through the ends of the last three cycles.
constexpr int AlongCurve = -1;

// How often a line search tries again after its predicted minimum turned out worse than its start.
constexpr int Retries = 2;
constexpr int RetriesOnNewDirection = 4;

// A step along a line, and the objective there.
struct PROBE {
  double X;
  double F;
};

double Length(std::span<const double> Vector) { return std::sqrt(VectByVectMult(Vector, Vector)); }

void Negate(std::span<double> Vector) {
  for (double& Value : Vector) Value = -Value;
}

MATRIX Transposed(const MATRIX& Square) {
  MATRIX Result = Square;
  Transpose(Square, Result);
  return Result;
}

void PrintValues(std::span<const double> Values) {
  for (const double Value : Values) std::printf("%20.10e ", Value);
  std::printf("\n");
}

void vecprint(const char* Label, std::span<const double> Values) {
  std::printf("%s\n", Label);
  PrintValues(Values);
}

// Prints each direction as a column.
void matprint(const char* Label, const MATRIX& Directions) {
  std::printf("%s\n", Label);
  const MATRIX Columns = Transposed(Directions);
  for (int Row = 0; Row < Columns.NoOfRows; Row++) PrintValues(Columns[Row]);
}

void print(const PRAXSTATE& S) {
  std::printf("\n... chi square reduced to ... %20.10e\n", S.fx);
  std::printf("... after %d function calls ...\n", S.nf);
  std::printf("... including %d linear searches ...\n", S.nl);
  vecprint("... current values of x ...", S.X);
}

void PrintSettings(const PRAXSTATE& S) {
  std::printf("\n------------- enter function praxis -----------\n");
  std::printf("... current parameter settings ...\n");
  std::printf("... scaling ... %20.10e\n", Scaling);
  std::printf("...   tol   ... %20.10e\n", Tol);
  std::printf("... maxstep ... %20.10e\n", MaxStep);
  std::printf("...   illc  ... %20d\n", S.Illc);
  std::printf("...   ktm   ... %20d\n", S.Ktm);
  std::printf("... maxfun  ... %20d\n", S.MaxFun);
}

void PrintSolution(const PRAXSTATE& S) {
  vecprint("\n... Final solution is ...", S.X);
  std::printf("\n... ChiSq reduced to %20.10e ...\n", S.fx);
  std::printf("... after %20d function calls.\n", S.nf);
}

double Evaluate(PRAXSTATE& S, std::span<double> Point) {
  S.nf++;
  return S.MinFunc(Point);
}

// The point at Step from X along Direction. Point may be X itself.
void PointOnLine(const PRAXSTATE& S, int Direction, double Step, std::span<double> Point) {
  for (int I = 0; I < S.NoOfVars(); I++) Point[I] = S.X[I] + Step * S.v[Direction][I];
}

// Lagrange's parabola with q0 at -qd0, X at 0 and q1 at qd1.
void PointOnCurve(const PRAXSTATE& S, double Step, std::span<double> Point) {
  const double qa = Step * (Step - S.qd1) / (S.qd0 * (S.qd0 + S.qd1));
  const double qb = (Step + S.qd0) * (S.qd1 - Step) / (S.qd0 * S.qd1);
  const double qc = Step * (Step + S.qd0) / (S.qd1 * (S.qd0 + S.qd1));
  for (int I = 0; I < S.NoOfVars(); I++) Point[I] = qa * S.q0[I] + qb * S.X[I] + qc * S.q1[I];
}

PROBE flin(PRAXSTATE& S, int Direction, double Step) {
  if (Direction == AlongCurve)
    PointOnCurve(S, Step, S.Trial);
  else
    PointOnLine(S, Direction, Step, S.Trial);
  return {Step, Evaluate(S, S.Trial)};
}

// The shortest step whose effect on the objective stands clear of rounding.
double ProbeLength(const PRAXSTATE& S, double Curvature, bool Unknown) {
  const double Size = Length(S.X);
  double Step =
      M4 * std::sqrt(std::fabs(S.fx) / (Unknown ? S.dmin : Curvature) + Size * S.ldt) + M2 * S.ldt;
  if (Unknown) Step = std::min(Step, M4 * Size + Tol);
  return std::min(std::max(Step, Small), 0.01 * MaxStep);
}

// Half the second derivative of the parabola through (0, F0), A and B.
double FitCurvature(double F0, PROBE A, PROBE B) {
  return (B.X * (A.F - F0) - A.X * (B.F - F0)) / (A.X * B.X * (A.X - B.X));
}

// The step to the minimum of the parabola through (0, F0) and A, or the longest step downhill.
double PredictMinimum(double F0, PROBE A, double Curvature) {
  const double Slope = (A.F - F0) / A.X - A.X * Curvature;
  if (Curvature > Small) return std::clamp(-0.5 * Slope / Curvature, -MaxStep, MaxStep);
  return Slope < 0 ? MaxStep : -MaxStep;
}

// Searches along Direction, updates fx and the estimate Curvature, and returns the step, which it
// takes unless it is along the curve. Known is a point already evaluated, or X itself.
double min1(PRAXSTATE& S, int Direction, int MaxRetries, double& Curvature, PROBE Known) {
  const double F0 = S.fx;
  PROBE Best{0, F0};
  const auto Consider = [&Best](PROBE Probe) {
    if (Probe.F <= Best.F) Best = Probe;
    return Probe;
  };

  bool Refit = Curvature < MachEps;
  const double Least = ProbeLength(S, Curvature, Refit);
  PROBE First = Consider(Known);
  if (Known.X == 0 || std::fabs(Known.X) < Least)
    First = Consider(flin(S, Direction, Known.X > 0 ? Least : -Least));

  PROBE Last{};
  int Failures = 0;
  do {
    if (Refit) {
      const PROBE Second = Consider(flin(S, Direction, F0 < First.F ? -First.X : 2 * First.X));
      Curvature = FitCurvature(F0, First, Second);
    }
    Last = flin(S, Direction, PredictMinimum(F0, First, Curvature));
    Refit = false;
    while (!Refit && Failures < MaxRetries && Last.F > F0) {
      Failures++;
      // A prediction on the side that is known to rise shows the curvature to be wrong.
      Refit = F0 < First.F && First.X * Last.X > 0;
      if (!Refit) Last = flin(S, Direction, 0.5 * Last.X);
    }
  } while (Refit);
  S.nl++;

  if (Last.F > Best.F) Last = Best;
  if (std::fabs(Last.X * (Last.X - First.X)) > Small)
    Curvature = FitCurvature(F0, First, Last);
  else if (Failures > 0)
    Curvature = 0;
  Curvature = std::max(Curvature, Small);

  if (Known.F < Last.F) Last = Known;
  S.fx = Last.F;
  if (Direction != AlongCurve) PointOnLine(S, Direction, Last.X, S.X);
  return Last.X;
}

double SearchDirection(PRAXSTATE& S, int Direction) {
  return min1(S, Direction, Retries, S.d[Direction], {0, S.fx});
}

void SearchFirstDirection(PRAXSTATE& S) {
  const double Before = std::exchange(S.d[0], 0);
  if (SearchDirection(S, 0) <= 0) Negate(S.v[0]);
  // When this curvature has changed, the others are out of date as well.
  if (Before <= 0.9 * S.d[0] || 0.9 * Before >= S.d[0]) std::fill(S.d.begin() + 1, S.d.end(), 0);
}

// Shakes X off a ridge too narrow for the line searches to resolve.
void TakeRandomStep(PRAXSTATE& S) {
  const double Width = 0.1 * S.ldt + S.t2 * std::pow(10.0, S.kt);
  for (int Direction = 0; Direction < S.NoOfVars(); Direction++) {
    S.z[Direction] = Width * (RandDouble(*S.RS) - 0.5);
    PointOnLine(S, Direction, S.z[Direction], S.X);
  }
  S.fx = Evaluate(S, S.X);
}

// Searches the directions from K on, which are not yet conjugate, and returns the one that gained
// most. If they gain next to nothing, they get a second chance after a random step.
int SearchNonConjugate(PRAXSTATE& S, int K) {
  while (true) {
    if (S.Illc) TakeRandomStep(S);
    int Best = K;
    double BestGain = 0;
    for (int Direction = K; Direction < S.NoOfVars(); Direction++) {
      const double Before = S.fx;
      const double Offset = SearchDirection(S, Direction) + S.z[Direction];
      const double Gain = S.Illc ? S.d[Direction] * Offset * Offset : Before - S.fx;
      if (BestGain < Gain) {
        BestGain = Gain;
        Best = Direction;
      }
    }
    const bool Stalled = BestGain < std::fabs(100 * MachEps * S.fx);
    if (S.Illc || !Stalled) return Best;
    S.Illc = true;
  }
}

// Searches every direction and makes the sum of those moves the conjugate direction K (Powell
// 1964). Returns the length of the step.
double TakeStep(PRAXSTATE& S, int K) {
  std::vector<double> Move(S.X.begin(), S.X.end());
  const double StartF = S.fx;
  if (S.kt > 0) S.Illc = true;
  const int Discarded = SearchNonConjugate(S, K);
  if (K == 1 && S.PrintLevel > 1) vecprint("\n... New Direction ...", S.d);
  for (int Direction = 0; Direction < K; Direction++) SearchDirection(S, Direction);

  // The last search starts where the step did, and knows the point reached so far.
  std::ranges::swap_ranges(Move, S.X);
  for (int I = 0; I < S.NoOfVars(); I++) Move[I] -= S.X[I];
  const PROBE Reached{Length(Move), std::exchange(S.fx, StartF)};
  if (!(Reached.X > Small)) return Reached.X;

  for (int Direction = Discarded; Direction > K; Direction--) {
    SwapRows(S.v, Direction, Direction - 1);
    S.d[Direction] = S.d[Direction - 1];
  }
  S.d[K] = 0;
  for (int I = 0; I < S.NoOfVars(); I++) S.v[K][I] = Move[I] / Reached.X;
  const double Step = min1(S, K, RetriesOnNewDirection, S.d[K], Reached);
  if (Step <= 0) Negate(S.v[K]);
  return std::fabs(Step);
}

// False as soon as too many steps in succession have made no progress.
bool BuildConjugateDirections(PRAXSTATE& S) {
  SearchFirstDirection(S);
  for (int K = 1; K < S.NoOfVars(); K++) {
    const double Step = TakeStep(S, K);
    S.ldt = std::max(S.ldfac * S.ldt, Step);
    if (S.PrintLevel > 1) print(S);
    S.t2 = M2 * Length(S.X) + Tol;
    S.kt = S.ldt > 0.5 * S.t2 ? 0 : S.kt + 1;
    if (S.kt > S.Ktm) return false;
  }
  return true;
}

// Extrapolates along the curve through the ends of the last three cycles, in case of a valley.
void quadprax(PRAXSTATE& S) {
  const int N = S.NoOfVars();
  std::swap(S.fx, S.qf1);
  std::ranges::swap_ranges(S.X, S.q1);
  std::vector<double> Next(N);
  std::ranges::transform(S.q1, S.X, Next.begin(), std::minus());
  S.qd1 = Length(Next);

  if (S.qd0 > 0 && S.qd1 > 0 && S.nl >= 3.0 * N * N) {
    double Curvature = 0;
    PointOnCurve(S, min1(S, AlongCurve, Retries, Curvature, {S.qd1, S.qf1}), Next);
  } else {
    S.fx = S.qf1;
    Next = S.q1;
  }
  S.qd0 = S.qd1;
  std::ranges::copy(S.X, S.q0.begin());
  std::ranges::copy(Next, S.X.begin());
}

// Puts the directions in descending order of curvature.
void sort(PRAXSTATE& S) {
  for (int I = 0; I < S.NoOfVars(); I++) {
    const auto Largest = std::max_element(S.d.begin() + I, S.d.end());
    SwapRows(S.v, I, static_cast<int>(Largest - S.d.begin()));
    std::swap(S.d[I], *Largest);
  }
}

// Replaces the directions by the principal axes of the quadratic model. Its inverse Hessian is
// U' U, where U holds the directions divided by the roots of their curvatures; decomposing U itself
// avoids squaring the condition number.
void FindPrincipalAxes(PRAXSTATE& S) {
  for (double& Value : S.d) Value = 1 / std::sqrt(Value);
  const double Longest = std::ranges::max(S.d);
  if (S.PrintLevel > 2) matprint("\n... New Matrix of Directions ...", S.v);
  for (int Direction = 0; Direction < S.NoOfVars(); Direction++)
    for (double& Value : S.v[Direction]) Value *= S.d[Direction] / Longest;

  minfit(MachEps, VSmall, S.v, S.d);
  S.v = Transposed(S.v);
  for (double& Value : S.d) {
    const double Axis = Longest * Value;
    Value = Axis > Large ? VSmall : Axis < Small ? VLarge : 1 / (Axis * Axis);
  }
  sort(S);

  S.dmin = std::max(S.d.back(), Small);
  S.Illc = M2 * S.d[0] > S.dmin;
  if (S.PrintLevel > 2) {
    vecprint("\n... Eigenvalues of A ...", S.d);
    matprint("\n... Eigenvectors of A ...", S.v);
  }
}

}  // namespace

PRAXSTATE IntiPraxis(OBJECTIVE MinFunc, std::span<double> X, RANDSTATES& RS, int PrintLevel,
                     bool Illc, int Ktm, int MaxFun) {
  PRAXSTATE State;
  State.MinFunc = std::move(MinFunc);
  State.X = X;
  State.RS = &RS;
  State.PrintLevel = PrintLevel;
  State.Illc = Illc;
  State.Ktm = Ktm;
  State.MaxFun = MaxFun;

  State.ldt = MaxStep;
  State.ldfac = Illc ? 0.1 : 0.01;
  State.t2 = Tol;
  State.dmin = Small;
  State.v = MATRIX(State.NoOfVars(), State.NoOfVars());
  State.d = State.z = State.q0 = State.q1 = State.Trial = std::vector<double>(X.size());
  return State;
}

double praxis(PRAXSTATE& State) {
  State.qf1 = State.fx = Evaluate(State, State.X);
  SetIdentityMatrix(State.v);
  std::ranges::copy(State.X, State.q1.begin());
  if (State.PrintLevel > 1) PrintSettings(State);
  if (State.PrintLevel != 0) print(State);

  while (!State.X.empty() && BuildConjugateDirections(State)) {
    quadprax(State);
    FindPrincipalAxes(State);
    if (State.MaxFun > 0 && State.nl > State.MaxFun) {
      if (State.PrintLevel != 0)
        std::printf("\n... maximum number of function calls reached ...\n");
      break;
    }
  }
  if (State.PrintLevel > 0) PrintSolution(State);
  return State.fx;
}

}  // namespace cladovex
