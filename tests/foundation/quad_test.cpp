#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "foundation/doubledouble.h"
#include "foundation/quad.h"

namespace cladovex {
namespace {

double AsTheLibraryRoundsIt(QUAD X, int Scale) {
  return static_cast<double>(LogQuad(X) - Scale * LogQuad(2));
}

void ExpectTheLibrarysRounding(QUAD X, int Scale) {
  const double Expected = AsTheLibraryRoundsIt(X, Scale), Got = RoundedLog(X, Scale);
  if (std::isnan(Expected)) {
    EXPECT_TRUE(std::isnan(Got)) << static_cast<double>(X) << " " << Scale;
  } else {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(Got), std::bit_cast<std::uint64_t>(Expected))
        << static_cast<double>(X) << " " << Scale << ": " << Got << " for " << Expected;
  }
}

#ifdef __SIZEOF_FLOAT128__
using BITS = unsigned __int128;

// Every exponent of the 128-bit range and every fraction, with the scales that a site's rows take.
QUAD Random(std::mt19937_64& Draw, int LeastExponent, int MostExponent) {
  const BITS Exponent = std::uniform_int_distribution(LeastExponent, MostExponent)(Draw) + 0x3fff;
  const BITS Fraction = (BITS(Draw()) << 64 | Draw()) & ((BITS(1) << 112) - 1);
  return std::bit_cast<QUAD>(Exponent << 112 | Fraction);
}

TEST(RoundedLog, IsTheLibrarysLogarithmRoundedToTheLastBit) {
  std::mt19937_64 Draw(7);
  std::uniform_int_distribution Scales(-20000, 20000);
  for (int Case = 0; Case < 100000; Case++) {
    ExpectTheLibrarysRounding(Random(Draw, -16382, 16383), Case % 2 == 0 ? 0 : Scales(Draw));
    ExpectTheLibrarysRounding(Random(Draw, -3000, 1), Case % 3 == 0 ? 0 : Case % 4000);
    if (HasFailure()) return;
  }
}

// Where the logarithm lies within 2^-100 of halfway between two doubles, no approximation can tell
// the side; only the library's value can.
TEST(RoundedLog, TakesTheLibrarysSideOfAHalfway) {
  std::mt19937_64 Draw(11);
  for (int Case = 0; Case < 20000; Case++) {
    const QUAD X = Random(Draw, -3000, 3);
    const int Scale = Case % 2 == 0 ? 0 : Case % 3000;
    const QUAD Log = LogQuad(X) - Scale * LogQuad(2);
    const double Near = static_cast<double>(Log);
    const double Other =
        Case % 4 < 2 ? std::nextafter(Near, HUGE_VAL) : std::nextafter(Near, -HUGE_VAL);
    const QUAD Half = (static_cast<QUAD>(Near) + Other) / 2;
    // exp(Half - Log) is 1 + (Half - Log) to far below 2^-113.
    const QUAD Shifted = X + X * (Half - Log);
    ExpectTheLibrarysRounding(Shifted, Scale);
    ExpectTheLibrarysRounding(std::nextafter(static_cast<double>(Shifted), 0.0), Scale);
    if (HasFailure()) return;
  }
}

// A double-double sum and the 128-bit one of the same terms differ by a part in 2^-101 at most;
// from either, the rounded logarithm is the same, or the double-double one gives none.
TEST(RoundedLog, OfADoubleDoubleIsThatOfAnyValueWithinItsError) {
  std::mt19937_64 Draw(13);
  std::uniform_real_distribution<double> Part(-1, 1);
  int Given = 0;
  for (int Case = 0; Case < 40000; Case++) {
    QUAD Near = Random(Draw, -890, 3);
    const int Scale = Case % 2 == 0 ? 0 : Case % 3000;
    // Halfway cases, as above, for a quarter of them.
    if (Case % 4 == 0) {
      const QUAD Log = LogQuad(Near) - Scale * LogQuad(2);
      const double Rounded = static_cast<double>(Log);
      const QUAD Half = (static_cast<QUAD>(Rounded) + std::nextafter(Rounded, HUGE_VAL)) / 2;
      Near += Near * (Half - Log);
    }
    const DOUBLEDOUBLE X = {static_cast<double>(Near),
                            static_cast<double>(Near - static_cast<double>(Near))};
    const QUAD Sum = ToQuad(X) * (1 + Part(Draw) * QUAD(0x1p-101));
    const std::optional<double> Log = RoundedLogIfCertain(X, 0x1p-100, Scale);
    if (!Log) continue;
    Given++;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*Log),
              std::bit_cast<std::uint64_t>(AsTheLibraryRoundsIt(Sum, Scale)))
        << static_cast<double>(Sum) << " " << Scale;
    if (HasFailure()) return;
  }
  EXPECT_GE(Given, 29990);  // all but the halfway cases
}
#endif

TEST(RoundedLog, LeavesTheValuesWithoutALogarithmToTheLibrary) {
  const QUAD Least = std::numeric_limits<QUAD>::denorm_min();
  for (const QUAD X :
       {QUAD(0), -QUAD(0), QUAD(-1), QUAD(1), QUAD(2), QUAD(0.5), Least, 1000 * Least,
        std::numeric_limits<QUAD>::min(), std::numeric_limits<QUAD>::max(),
        std::numeric_limits<QUAD>::infinity(), std::numeric_limits<QUAD>::quiet_NaN()})
    for (const int Scale : {0, 1, -1, 16000}) ExpectTheLibrarysRounding(X, Scale);
}

}  // namespace
}  // namespace cladovex
