/*
 * Checks the random number generator and the deviates made from it: raw values and seeds against
 * fixed numbers, samples against GSL's distribution functions, and bad arguments against the text
 * of the error they raise. The state is shared and lives behind CombinedGen(), so a test that
 * draws seeds it first, and what it sees depends on the order of its draws from there on.
 * Noncentral builds the references for the noncentral deviates from GSL's central functions.
 */
#include <gmock/gmock.h>
#include <gsl/gsl_cdf.h>
#include <gsl/gsl_randist.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "foundation/extras/countdists.h"
#include "foundation/extras/gencontrol.h"
#include "foundation/extras/realdists.h"
#include "support/distributions.h"
#include "support/harness.h"

namespace cladovex {
namespace {

using testing::HasSubstr;

// The result does not depend on earlier draws, since it starts again from seed 1 and jumps 2^K
// steps, but the shared generator is left moved, so a caller that goes on drawing must seed again.
SEEDPAIR SeedsAfterSkipping(int K) {
  SeedGenerator(1);
  advnst(K);
  return getsd();
}

TEST(GeneratorControl, JumpsLandWhereStepsWould) {
  SeedGenerator(1);
  for (int I = 0; I < 1024; I++) ignlgi();
  const SEEDPAIR Stepped = getsd();
  EXPECT_EQ(SeedsAfterSkipping(10), Stepped);

  // A block is 2^30 steps long and neighbouring generators start 2^50 steps apart, so these jumps
  // give the places where the next ones begin.
  const SEEDPAIR NextBlock = SeedsAfterSkipping(30);
  const SEEDPAIR NextGenerator = SeedsAfterSkipping(50);
  SeedGenerator(1);
  const SEEDPAIR Initial = getsd();
  for (const auto& [Where, Seeds] : {std::pair{1, NextBlock}, {0, NextBlock}, {-1, Initial}}) {
    // The draw moves off the block's start so that 0 and -1 have something to undo. 0 returns to
    // the start of the current block, still the one that 1 entered, and -1 to the initial seeds,
    // so the order of the three cases matters.
    ignlgi();
    initgn(Where);
    EXPECT_EQ(getsd(), Seeds) << Where;
  }
  gscgn(2);
  EXPECT_EQ(getsd(), NextGenerator);
}

TEST(GeneratorControl, SeedsEveryGeneratorWhicheverIsCurrent) {
  SeedGenerator(1);
  gscgn(32);
  setall(DefaultSeeds.First, DefaultSeeds.Second);
  EXPECT_EQ(gscgn(), 32);
  gscgn(1);
  EXPECT_EQ(ignlgi(), 695163044);
  setant(true);
  // An antithetic draw is 2147483563 less the plain one, which would be 696626468 here.
  EXPECT_EQ(ignlgi(), 2147483563 - 696626468);
}

TEST(GeneratorControl, MakesSeedsFromAPhrase) {
  EXPECT_EQ(phrtsd("  "), DefaultSeeds);
  EXPECT_EQ(phrtsd("A bc  "), SEEDPAIR({128518011, 233033634}));
  const SEEDPAIR Seeds = phrtsd("éééééééé~~~~~~~~~");
  EXPECT_TRUE(Seeds.First > 0 && Seeds.Second > 0);
}

// A noncentral distribution is a Poisson mixture of central ones with 2 J more degrees of freedom.
double Noncentral(double Noncentrality, const std::function<double(int)>& Central) {
  double Sum = 0;
  // With a noncentrality of 3 the Poisson mean is 1.5, and the terms from J = 12 on weigh less
  // than 1e-7 together. A much larger noncentrality would need more terms.
  for (int J = 0; J < 12; J++) Sum += gsl_ran_poisson_pdf(J, Noncentrality / 2) * Central(2 * J);
  return Sum;
}

TEST(RealDeviates, FollowTheirDistributions) {
  SeedGenerator(1);
  ExpectDistribution([] { return genunf(-1, 3); },
                     [](double X) { return gsl_cdf_flat_P(X, -1, 3); });
  ExpectDistribution([] { return genexp(3); },
                     [](double X) { return gsl_cdf_exponential_P(X, 3); });
  ExpectDistribution([] { return gennor(5, 2); },
                     [](double X) { return gsl_cdf_gaussian_P(X - 5, 2); });
  // gengam takes the rate and then the shape, while GSL takes the shape and then the scale, so the
  // rate 4 turns into 0.25.
  ExpectDistribution([] { return gengam(4, 3); },
                     [](double X) { return gsl_cdf_gamma_P(X, 3, 0.25); });
  ExpectDistribution([] { return genchi(3); }, [](double X) { return gsl_cdf_chisq_P(X, 3); });
  ExpectDistribution([] { return genf(3, 7); }, [](double X) { return gsl_cdf_fdist_P(X, 3, 7); });
  for (const double DF : {1.0, 4.0}) {
    ExpectDistribution([=] { return gennch(DF, 3); },
                       [=](double X) {
                         return Noncentral(3,
                                           [=](int More) { return gsl_cdf_chisq_P(X, DF + More); });
                       });
    ExpectDistribution([=] { return gennf(DF, 7, 3); },
                       [=](double X) {
                         // A noncentral F divides its numerator by DF and not by DF + More, so X
                         // is rescaled for the central F: with DF = 4 and More = 2, X = 3 becomes
                         // 3 * 4 / 6 = 2.
                         return Noncentral(3, [=](int More) {
                           return gsl_cdf_fdist_P(X * DF / (DF + More), DF + More, 7);
                         });
                       });
  }
}

TEST(RealDeviates, BetaFollowsItsDistributionUnderBothAlgorithms) {
  SeedGenerator(1);
  for (const std::pair<double, double>& Shapes :
       {std::pair{2.0, 5.0}, {30, 1.5}, {1, 1}, {0.3, 4}, {0.8, 0.4}}) {
    SCOPED_TRACE(Shapes.first);
    ExpectDistribution([&] { return genbet(Shapes.first, Shapes.second); },
                       [&](double X) { return gsl_cdf_beta_P(X, Shapes.first, Shapes.second); });
  }
  // Under tiny shapes nearly every deviate is at one end or the other.
  ExpectCounts([] { return genbet(0.002, 0.001) > 0.5; },
               [](int K) { return K == 0 ? gsl_cdf_beta_P(0.5, 0.002, 0.001) : 1; });
}

TEST(RealDeviates, MultivariateNormalHasTheCovariance) {
  SeedGenerator(1);
  MATRIX Covariance(2, 2);
  Covariance.Data = {4, -1.5, -1.5, 1};
  constexpr int N = 20000;
  const std::vector<double> Draws = MultivariateNormal(N, Covariance).Data;
  for (int I = 0; I < 2; I++)
    for (int J = 0; J < 2; J++)
      EXPECT_NEAR(sdot(N, std::span(Draws).subspan(I), 2, std::span(Draws).subspan(J), 2) / N,
                  Covariance[I][J], 0.05 * std::abs(Covariance[I][J]));
  // A negative stride walks from the far end: 2 * 10 + 1 * 1 = 21, where the forward order would
  // give 12.
  EXPECT_EQ(sdot(2, std::array{1.0, 0.0, 2.0}, -2, std::array{10.0, 1.0}, 1), 21);
}

TEST(CountDeviates, FollowTheirDistributions) {
  SeedGenerator(1);
  for (const double Mu : {0.3, 9.9, 10.0, 25.0, 3000.0}) {
    SCOPED_TRACE(Mu);
    ExpectCounts([=] { return ignpoi(Mu); }, [=](int K) { return gsl_cdf_poisson_P(K, Mu); });
  }
  for (const std::pair<int, double>& Trials :
       {std::pair{5, 0.3}, {100, 0.71}, {60, 0.5}, {5000, 0.9}}) {
    SCOPED_TRACE(Trials.first);
    ExpectCounts([&] { return ignbin(Trials.first, Trials.second); },
                 [&](int K) { return gsl_cdf_binomial_P(K, Trials.second, Trials.first); });
  }
  ExpectCounts([] { return ignnbn(4, 0.3); },
               [](int K) { return gsl_cdf_negative_binomial_P(K, 0.3, 4); });
  for (const int Category : {1, 2}) {
    constexpr std::array PROBS = {0.5, 0.2, 0.3};
    ExpectCounts([&] { return genmul(4, PROBS)[Category]; },
                 [&](int K) { return gsl_cdf_binomial_P(K, PROBS[Category], 4); });
  }
  for (const int High : {6, 1500000000, 2147483561})
    ExpectCounts([=] { return ignuin(0, High); }, [=](int K) { return (K + 1.0) / (High + 1.0); });
  EXPECT_EQ(ignbin(7, 1), 7);
  EXPECT_EQ(ignpoi(1e300), INT_MAX);
}

// Raw values up to Range * (2147483561 div Range) are kept; over the whole range, where that
// bound would keep only 0, every value is.
TEST(CountDeviates, AUniformIntegerKeepsThePublishedValues) {
  constexpr int Largest = 2147483561;
  // For 6 the bound is 7 * 306783365 = 2147483555. The range of 1073741780 fits only once, so
  // nearly half of the raw values are thrown away.
  for (const int High : {6, 1073741780, Largest}) {
    SCOPED_TRACE(High);
    constexpr int Count = 300;
    SeedGenerator(1);
    std::vector<int> Drawn(Count);
    std::ranges::generate(Drawn, [=] { return ignuin(0, High); });

    SeedGenerator(1);
    const std::int64_t Range = std::int64_t{High} + 1;
    const std::int64_t Kept = High == Largest ? Largest : Range * (Largest / Range);
    std::vector<int> Expected;
    while (std::ssize(Expected) < Count)
      if (const int Value = ignlgi() - 1; Value <= Kept)
        Expected.push_back(static_cast<int>(Value % Range));
    EXPECT_EQ(Drawn, Expected);
  }
}

TEST(CountDeviates, EveryPermutationIsEquallyLikely) {
  SeedGenerator(1);
  std::map<std::array<int, 3>, int> Counts;
  for (int I = 0; I < 30000; I++) {
    std::array Values = {1, 2, 3};
    genprm(Values);
    Counts[Values]++;
  }
  // Each of the 6 orders is due 30000 / 6 = 5000 times with a standard deviation of about 65. An
  // order that never came up has no entry here, but the other five would then average 6000 and
  // fail.
  for (const auto& [Values, Count] : Counts) EXPECT_NEAR(Count, 5000, 300);
}

TEST(Generators, RefuseWhatIsOutOfRange) {
  const std::pair<std::function<void()>, const char*> Cases[] = {
      {getsd, " GETSD called before random number generator  initialized -- abort!\n"},
      {[] { advnst(1); }, " ADVNST called before"},
      {[] { gscgn(0); }, "out of range in GSCGN"},
      {[] { gscgn(33); }, "out of range in GSCGN"},
      {[] { initgn(2); }, "not in range in INITGN"},
      {[] { genunf(2, 1); }, "LOW     2.000000E+00 HIGH:     1.000000E+00\nAbort\n"},
      {[] { genexp(-1); }, "GENEXP"},
      {[] { gennor(0, -1); }, "GENNOR"},
      {[] { gengam(1, 0); }, "GENGAM"},
      {[] { genbet(1, 0); }, "GENBET"},
      {[] { genchi(0); }, "GENCHI"},
      {[] { gennch(0.5, 1); }, "GENNCH"},
      {[] { genf(1, 0); }, "GENF"},
      {[] { gennf(1, 1, -1); }, "GENNF"},
      {[] { MultivariateNormal(1, MATRIX(2, 3)); }, "requies a squer matrix"},
      {[] { ignuin(1, 0); }, "low > high"},
      {[] { ignuin(INT_MIN, INT_MAX); }, "too large"},
      {[] { ignpoi(-1); }, "IGNPOI"},
      {[] { ignbin(-1, 0.5); }, "N < 0 in IGNBIN\n"},
      {[] { ignbin(1, 1.5); }, "PP > 1.0"},
      {[] { ignnbn(1, 1); }, "P >= 1.0"},
      {[] { genmul(1, std::array{1.0}); }, "NCAT <= 1"},
      {[] {
         // These add up to 1 just as the accepted 0.5, 0.2, 0.3 do, but here the ones before the
         // last already reach 1.
         genmul(1, std::array{0.5, 0.5, 0.0});
       },
       "Sum of P(i) > 1"}};
  // Earlier tests in the same process may have seeded the generator, and the first two cases need
  // one that is not yet initialized.
  CombinedGen() = {};
  for (const auto& [Call, Message] : Cases) EXPECT_THAT(ErrorOf(Call), HasSubstr(Message));
}

}  // namespace
}  // namespace cladovex
