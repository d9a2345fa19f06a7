// A value held as the unevaluated sum of two doubles, Hi + Lo with |Lo| at most half a unit in the
// last place of Hi: 106 bits of precision, done in hardware (Dekker 1971). Only the operations on
// positive values that the pruning needs are given, since the sum below loses its accuracy where
// the signs differ.
#pragma once

#include <cmath>
#include <optional>
#include <utility>

#include "foundation/quad.h"

namespace cladovex {

// Like a double it has no value until given one, so that the pruning's arrays of them cost nothing
// to create; DOUBLEDOUBLE{} is 0.
struct DOUBLEDOUBLE {
  double Hi;
  double Lo;
};

// Below this the low part may leave the normal range and the 106 bits are no longer held.
inline constexpr double LeastFullDoubleDouble = 0x1p-900;

namespace doubledouble {

// Hi + Lo, renormalised, for |Hi| at least |Lo|.
inline DOUBLEDOUBLE QuickSum(double Hi, double Lo) {
  const double Sum = Hi + Lo;
  return {Sum, Lo - (Sum - Hi)};
}

// X Y - Product exactly, for Product the rounded X Y. Without a fused multiply-add in hardware the
// library's costs more than the pruning's arithmetic, so the factors are split into halves of 26
// bits whose products are exact (Veltkamp and Dekker 1971). The split holds below 2^996.
inline double ProductError(double X, double Y, double Product) {
#ifdef __FMA__
  return std::fma(X, Y, -Product);
#else
  constexpr double Splitter = 0x1p27 + 1;
  const auto Split = [](double Value) {
    const double Scaled = Splitter * Value;
    const double High = Scaled - (Scaled - Value);
    return std::pair{High, Value - High};
  };
  const auto [XHigh, XLow] = Split(X);
  const auto [YHigh, YLow] = Split(Y);
  return ((XHigh * YHigh - Product) + XHigh * YLow + XLow * YHigh) + XLow * YLow;
#endif
}

}  // namespace doubledouble

inline DOUBLEDOUBLE TimesDoubleDouble(DOUBLEDOUBLE X, DOUBLEDOUBLE Y) {
  const double Hi = X.Hi * Y.Hi;
  const double Error = doubledouble::ProductError(X.Hi, Y.Hi, Hi);
  return doubledouble::QuickSum(Hi, Error + (X.Hi * Y.Lo + X.Lo * Y.Hi));
}

// X Y for a Y that is a double.
inline DOUBLEDOUBLE TimesDouble(DOUBLEDOUBLE X, double Y) {
  const double Hi = X.Hi * Y;
  const double Error = doubledouble::ProductError(X.Hi, Y, Hi);
  return doubledouble::QuickSum(Hi, Error + X.Lo * Y);
}

// X + Y, within a few units of 2^-106 of |X| + |Y|: where the signs differ and the two cancel,
// that is no longer small beside the sum.
inline DOUBLEDOUBLE Plus(DOUBLEDOUBLE X, DOUBLEDOUBLE Y) {
  const double Sum = X.Hi + Y.Hi;
  const double Rest = Sum - X.Hi;
  const double Error = (X.Hi - (Sum - Rest)) + (Y.Hi - Rest);
  return doubledouble::QuickSum(Sum, Error + X.Lo + Y.Lo);
}

// X + Y for X and Y of the same sign, where the relative error stays within a few units of 2^-106.
inline DOUBLEDOUBLE PlusSameSign(DOUBLEDOUBLE X, DOUBLEDOUBLE Y) { return Plus(X, Y); }

// RoundedLog of a value within a part Error of X, which X must hold; none where that leaves the
// rounding in doubt, or X is below LeastFullDoubleDouble.
std::optional<double> RoundedLogIfCertain(DOUBLEDOUBLE X, double Error, int Scale);

// The 128-bit value nearest to Hi + Lo.
inline QUAD ToQuad(DOUBLEDOUBLE X) { return static_cast<QUAD>(X.Hi) + static_cast<QUAD>(X.Lo); }

}  // namespace cladovex
