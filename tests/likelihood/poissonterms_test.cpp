/*
 * Compares ExtraTerms with a slow count that multiplies out the bound term by term. The two must
 * agree exactly, so the values crowd around the thresholds where the count changes and include
 * zeros, negatives, infinities and NaN.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "likelihood/discrete/poissonterms.h"

namespace cladovex::poissonterms {
namespace {

// The terms counted one by one, each bound the product of the ratios so far, until one is
// negligible.
int ExtraTermsOneByOne(double Expected) {
  int Extra = 0;
  // For 0.5 the bounds run 0.5, 0.125, 0.0208 and so on. NaN never compares as smaller, so it
  // counts up to MostExtraTerms.
  for (double Tail = 1; Extra < MostExtraTerms; Extra++)
    if ((Tail *= Expected / (Extra + 1)) < NegligibleTail) break;
  return Extra;
}

TEST(PoissonTerms, AreCountedAsTheBoundsOneByOneCountThem) {
  using Limits = std::numeric_limits<double>;
  std::vector<double> Values = {0.0,
                                -0.0,
                                0.5,
                                std::nextafter(0.5, 0.0),
                                0.25,
                                1.0,
                                -0.1,
                                -1e-300,
                                Limits::denorm_min(),
                                Limits::min(),
                                Limits::infinity(),
                                -Limits::infinity(),
                                Limits::quiet_NaN()};
  // A threshold on the wrong side by a single double shows only at its direct neighbours.
  for (const double Least : Thresholds)
    for (const double Beside : {Least, std::nextafter(Least, 0.0), std::nextafter(Least, 1.0)})
      Values.push_back(Beside);
  std::mt19937_64 Random(5);
  // Half the values are even on 0 to 0.5, the other half even in their exponent, so tiny ones are
  // drawn too.
  std::uniform_real_distribution<double> Piece(0, 0.5), Exponent(-80, -1);
  for (int I = 0; I < 2000; I++)
    Values.push_back(I % 2 ? Piece(Random) : std::exp2(Exponent(Random)));
  for (const double Expected : Values)
    EXPECT_EQ(ExtraTerms(Expected), ExtraTermsOneByOne(Expected)) << Expected;
}

}  // namespace
}  // namespace cladovex::poissonterms
