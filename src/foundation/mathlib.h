// Special functions (Moshier 1989). A problem with an argument is reported on standard output and
// never ends the run, and a NaN gives a NaN. Main thread only, because of merror and sgngam.
#pragma once

#include <cmath>
#include <limits>

namespace cladovex {

constexpr double MACHEP = 0x1p-53;
constexpr double MAXLOG = 709.782712893384;    // ln MAXNUM
constexpr double MINLOG = -745.1332191019412;  // below this, e^x rounds to 0
constexpr double MAXNUM = std::numeric_limits<double>::max();
constexpr double MAXGAM = 171.6243769563027;  // above this, gamma overflows
constexpr double L2PI = 1.8378770664093456;   // ln 2 pi

enum class MATHERROR { None, Domain, Singularity, Overflow, Underflow, TotalLoss, PartialLoss };

inline MATHERROR merror = MATHERROR::None;  // the last problem reported
inline int sgngam = 1;                      // the sign of Γ at the last argument of gamma or lgam

void mtherr(const char* Routine, MATHERROR Code);

// Γ(X) and ln |Γ(X)|. Without this header, `gamma` would find the C library's, which is ln Γ.
double gamma(double X);
double lgam(double X);

// The regularised incomplete gamma integrals, from 0 to X and from X on.
double igam(double A, double X);
double igamc(double A, double X);

// The regularised incomplete beta integral, and its power series for B X <= 1 and X <= 0.95.
double incbet(double A, double B, double X);
double pseries(double A, double B, double X);

// The standard normal distribution function.
double ndtr(double X);

// The pieces of ndtr: erf(X) for |X| < 1; exp(X^2) erfc(X) for X >= 1; and exp(Scale X^2) without
// the error that rounding the square would bring, where Scale is a power of 2 or its negative.
double CentralErf(double X);
double ScaledErfc(double X);
double ExpOfSquare(double X, double Scale);

inline bool isnan2(double X) { return std::isnan(X); }

}  // namespace cladovex
