/*
 * Checks that SplitPowerOfTwo and TimesPowerOfTwo give what std::frexp and std::ldexp give, bit
 * for bit. Both tests draw their numbers from Values, which joins hand-picked edge cases with 200
 * random magnitudes and then adds the negative of each. Results are compared through Bits, as ==
 * would take 0.0 for -0.0 and would never find a NaN equal to itself.
 */
#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "foundation/powersoftwo.h"

namespace cladovex {
namespace {

using Limits = std::numeric_limits<double>;

std::uint64_t Bits(double X) { return std::bit_cast<std::uint64_t>(X); }

// The edges of the normal numbers, and where scaling carries a value across them.
std::vector<double> Values() {
  std::vector<double> Values = {0.0,
                                1.0,
                                0.5,
                                0.75,
                                3.0,
                                Limits::min(),
                                Limits::denorm_min(),
                                Limits::min() / 3,
                                Limits::min() * (1 - Limits::epsilon()),
                                Limits::max(),
                                std::nextafter(Limits::max(), 0.0),
                                Limits::infinity(),
                                Limits::quiet_NaN()};
  std::mt19937_64 Random(3);
  std::uniform_real_distribution<double> Exponent(-1074, 1024);
  for (int I = 0; I < 200; I++) Values.push_back(std::exp2(Exponent(Random)));
  // N is taken once, before the loop, because the vector grows while the loop runs.
  for (size_t I = 0, N = Values.size(); I < N; I++) Values.push_back(-Values[I]);
  return Values;
}

TEST(PowersOfTwo, SplitAsFrexpDoes) {
  for (const double X : Values()) {
    int Ours = 0, Theirs = 0;
    const double Fraction = SplitPowerOfTwo(X, Ours);
    EXPECT_EQ(Bits(Fraction), Bits(std::frexp(X, &Theirs))) << X;
    // The standard leaves the exponent that frexp stores for an infinity or a NaN unspecified, so
    // there only the fraction is compared.
    if (std::isfinite(X)) {
      EXPECT_EQ(Ours, Theirs) << X;
    }
  }
}

TEST(PowersOfTwo, ScaleAsLdexpDoes) {
  // Exponent -1075 tests ties: 1.0 falls halfway between 0 and the least subnormal and rounds to
  // 0, while 3.0 falls at 1.5 times that subnormal and rounds up to twice it.
  for (const double X : Values())
    for (const int Exponent : {0, 1, -1, 52, -52, 1023, -1022, -1074, -1075, 2000, -2000})
      EXPECT_EQ(Bits(TimesPowerOfTwo(X, Exponent)), Bits(std::ldexp(X, Exponent)))
          << X << " " << Exponent;
}

}  // namespace
}  // namespace cladovex
