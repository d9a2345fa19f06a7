#include "foundation/quad.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#ifdef __SIZEOF_FLOAT128__
#include <quadmath.h>

#include "foundation/doubledouble.h"
#endif

namespace cladovex {

QUAD LogQuad(QUAD X) {
#ifdef __SIZEOF_FLOAT128__
  return logq(X);
#else
  return std::log(X);
#endif
}

namespace {

double AsBefore(QUAD X, int Scale) { return static_cast<double>(LogQuad(X) - Scale * LogQuad(2)); }

}  // namespace

#ifdef __SIZEOF_FLOAT128__

namespace {

using BITS = unsigned __int128;

constexpr int FractionBits = 112;
constexpr int ExponentBias = 0x3fff;
constexpr int TableBits = 7;
constexpr int Intervals = 1 << TableBits;

DOUBLEDOUBLE Split(QUAD X) {
  const double Hi = static_cast<double>(X);
  return {Hi, static_cast<double>(X - Hi)};
}

// The fraction of X, in [1, 2), falls in one of Intervals equal intervals. Their centres'
// logarithms, and ln 2, are held to 106 bits.
struct LOGTABLE {
  std::array<DOUBLEDOUBLE, Intervals> LogCentre;
  DOUBLEDOUBLE Ln2;
};

double Centre(int Interval) { return 1 + (Interval + 0.5) / Intervals; }

const LOGTABLE& LogTable() {
  static const LOGTABLE Made = [] {
    LOGTABLE Table;
    for (int I = 0; I < Intervals; I++) Table.LogCentre[I] = Split(logq(Centre(I)));
    Table.Ln2 = Split(logq(2));
    return Table;
  }();
  return Made;
}

// (Hi + Lo) / Y to about 2^-104 of itself.
DOUBLEDOUBLE Divided(DOUBLEDOUBLE X, DOUBLEDOUBLE Y) {
  const double First = X.Hi / Y.Hi;
  const DOUBLEDOUBLE Back = TimesDouble(Y, First);
  const double Rest = ((X.Hi - Back.Hi) - Back.Lo) + X.Lo;
  return doubledouble::QuickSum(First, Rest / Y.Hi);
}

}  // namespace

// The library's 128-bit logarithm costs thousands of instructions, as much as the pruning of a
// small tree, and 128-bit arithmetic in software hundreds a step. In double-double, a table and a
// short series give log X to within 2^-75, which settles its rounding to a double wherever the
// value is not that close to halfway between two doubles. Only there, in about one call in 2^27,
// the library's value is taken.
double RoundedLog(QUAD X, int Scale) {
  const BITS Bits = std::bit_cast<BITS>(X);
  const int Exponent = static_cast<int>(Bits >> FractionBits) & 0x7fff;
  // Negative values, 0, subnormals, infinity and NaN.
  if ((Bits >> 127) != 0 || Exponent == 0 || Exponent == 0x7fff) return AsBefore(X, Scale);

  // The fraction M in [1, 2): its first 52 bits in Hi, the other 60 in Lo to 2^-105.
  constexpr int LoBits = FractionBits - 52;
  const std::uint64_t High = static_cast<std::uint64_t>(Bits >> LoBits) & ((1ULL << 52) - 1);
  const std::uint64_t Low = static_cast<std::uint64_t>(Bits) & ((1ULL << LoBits) - 1);
  const double MHi = std::bit_cast<double>(High | 0x3ffULL << 52);
  const double MLo = std::ldexp(static_cast<double>(Low), -FractionBits);
  const int Interval = static_cast<int>(High >> (52 - TableBits));
  const double C = Centre(Interval);

  // log(M / C) = 2 atanh(S) for S = (M - C) / (M + C), at most 2^-9; MHi - C is exact. Past the
  // first, the terms need only double precision, and those left out add less than 2^-83.
  const DOUBLEDOUBLE S =
      Divided(Plus({MHi - C, 0}, {MLo, 0}), Plus(Plus({MHi, 0}, {C, 0}), {MLo, 0}));
  const double S2 = S.Hi * S.Hi;
  const double Rest = S2 * (1.0 / 3 + S2 * (1.0 / 5 + S2 * (1.0 / 7)));
  const DOUBLEDOUBLE Series = Plus({2 * S.Hi, 2 * S.Lo}, {2 * S.Hi * Rest, 0});

  const int Twos = Exponent - ExponentBias - Scale;
  const LOGTABLE& Table = LogTable();
  const DOUBLEDOUBLE Log =
      Plus(Plus(TimesDouble(Table.Ln2, Twos), Table.LogCentre[Interval]), Series);

  // This value and the one computed as before both lie within Error of log X - Scale ln 2: the
  // series' terms in double precision, and some units of 2^-106 of every part, the 128-bit
  // library's included.
  const double Error =
      0x1p-75 +
      (std::abs(Twos) + std::abs(Exponent - ExponentBias) + std::abs(Scale) + 8) * 0x1p-100;
  const double Up = std::nextafter(Log.Hi, HUGE_VAL) - Log.Hi;
  const double Down = Log.Hi - std::nextafter(Log.Hi, -HUGE_VAL);
  // Log.Hi is the double nearest Log: the rounding agrees unless Log lies within Error of a half.
  if (std::abs(Log.Lo) + Error < std::min(Up, Down) / 2 * (1 - 0x1p-40)) return Log.Hi;
  return AsBefore(X, Scale);
}

#else

double RoundedLog(QUAD X, int Scale) { return AsBefore(X, Scale); }

#endif

}  // namespace cladovex
