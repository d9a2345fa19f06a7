#include "foundation/quad.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

#include "foundation/doubledouble.h"

#ifdef __SIZEOF_FLOAT128__
#include <quadmath.h>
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

// log(2^Twos M) for M = MHi + MLo, MHi in [1, 2) and |MLo| at most 2^-52, rounded to a double,
// where that rounding is certain even if the value sought lies up to Slack further off. In
// double-double, a table and a short series give the logarithm to within 2^-75, which settles its
// rounding wherever the value is not that close to halfway between two doubles: in all but about
// one case in 2^27.
std::optional<double> RoundedIfCertain(double MHi, double MLo, int Twos, double Slack) {
  const int Interval =
      static_cast<int>((std::bit_cast<std::uint64_t>(MHi) >> (52 - TableBits)) & (Intervals - 1));
  const double C = Centre(Interval);

  // log(M / C) = 2 atanh(S) for S = (M - C) / (M + C), at most about 2^-9; MHi - C is exact. Past
  // the first, the terms need only double precision, and those left out add less than 2^-83.
  const DOUBLEDOUBLE S =
      Divided(Plus({MHi - C, 0}, {MLo, 0}), Plus(Plus({MHi, 0}, {C, 0}), {MLo, 0}));
  const double S2 = S.Hi * S.Hi;
  const double Rest = S2 * (1.0 / 3 + S2 * (1.0 / 5 + S2 * (1.0 / 7)));
  const DOUBLEDOUBLE Series = Plus({2 * S.Hi, 2 * S.Lo}, {2 * S.Hi * Rest, 0});

  const LOGTABLE& Table = LogTable();
  const DOUBLEDOUBLE Log =
      Plus(Plus(TimesDouble(Table.Ln2, Twos), Table.LogCentre[Interval]), Series);

  // The series' terms in double precision, and some units of 2^-106 of every part.
  const double Error = 0x1p-75 + (std::abs(Twos) + 4) * 0x1p-100 + Slack;
  const double Up = std::nextafter(Log.Hi, HUGE_VAL) - Log.Hi;
  const double Down = Log.Hi - std::nextafter(Log.Hi, -HUGE_VAL);
  // Log.Hi is the double nearest Log: the rounding agrees unless Log lies within Error of a half.
  if (std::abs(Log.Lo) + Error < std::min(Up, Down) / 2 * (1 - 0x1p-40)) return Log.Hi;
  return std::nullopt;
}

// The library's 128-bit logarithm, and the 128-bit steps that compute it as before, lie within
// this of log X - Scale ln 2 for X of that exponent: some units of 2^-112 of each part.
double ErrorAsBefore(int Exponent, int Scale) {
  return (std::abs(Exponent) + std::abs(Scale) + 4) * 0x1p-100;
}

}  // namespace

// The library's 128-bit logarithm costs thousands of instructions, as much as the pruning of a
// small tree, and 128-bit arithmetic in software hundreds a step: it is taken only where the
// rounding of the double-double logarithm is in doubt.
double RoundedLog(QUAD X, int Scale) {
  const BITS Bits = std::bit_cast<BITS>(X);
  const int Exponent = static_cast<int>(Bits >> FractionBits) & 0x7fff;
  // Negative values, 0, subnormals, infinity and NaN.
  if ((Bits >> 127) != 0 || Exponent == 0 || Exponent == 0x7fff) return AsBefore(X, Scale);

  // The fraction in [1, 2): its first 52 bits in MHi, the other 60 in MLo to 2^-105.
  constexpr int LoBits = FractionBits - 52;
  const std::uint64_t High = static_cast<std::uint64_t>(Bits >> LoBits) & ((1ULL << 52) - 1);
  const std::uint64_t Low = static_cast<std::uint64_t>(Bits) & ((1ULL << LoBits) - 1);
  const double MHi = std::bit_cast<double>(High | 0x3ffULL << 52);
  const double MLo = std::ldexp(static_cast<double>(Low), -FractionBits);
  const int Twos = Exponent - ExponentBias;
  const std::optional<double> Log =
      RoundedIfCertain(MHi, MLo, Twos - Scale, ErrorAsBefore(Twos, Scale));
  return Log ? *Log : AsBefore(X, Scale);
}

std::optional<double> RoundedLogIfCertain(DOUBLEDOUBLE X, double Error, int Scale) {
  if (!(X.Hi >= LeastFullDoubleDouble && X.Hi <= std::numeric_limits<double>::max()))
    return std::nullopt;
  int Twos = 0;
  const double MHi = 2 * std::frexp(X.Hi, &Twos);
  Twos--;
  const double MLo = std::ldexp(X.Lo, -Twos);
  // An error in X of a part Error in itself is one of Error in its logarithm.
  return RoundedIfCertain(MHi, MLo, Twos - Scale, Error + ErrorAsBefore(Twos, Scale));
}

#else

double RoundedLog(QUAD X, int Scale) { return AsBefore(X, Scale); }

std::optional<double> RoundedLogIfCertain(DOUBLEDOUBLE, double, int) { return std::nullopt; }

#endif

}  // namespace cladovex
