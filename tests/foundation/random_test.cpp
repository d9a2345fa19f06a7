/*
 * Checks two sources of random numbers: the stream whose RANDSTATES the caller holds, and the
 * generator behind snorm, sexpo and sgamma, whose state is shared through CombinedGen. Known draws
 * pin the exact sequences, and ExpectDistribution compares samples with distribution functions. As
 * the shared state outlives a test, each test that relies on its draws first resets or seeds it.
 * The last tests pass a mean and covariance through setgmn, whose block genmn then draws from.
 */
#include <gmock/gmock.h>
#include <gsl/gsl_cdf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "foundation/RandLib.h"
#include "foundation/format.h"
#include "foundation/randdists.h"
#include "support/distributions.h"
#include "support/harness.h"

namespace cladovex {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Pointwise;

std::vector<std::uint32_t> WordsFrom(std::uint32_t Seed, int Count) {
  RANDSTATES RS = CreateSeededRandStates(Seed);
  std::vector<std::uint32_t> Words(Count);
  for (std::uint32_t& Word : Words) Word = RandUSLong(RS);
  return Words;
}

TEST(RandStream, GivesTheKnownWordsAcrossARegeneration) {
  const std::vector<std::uint32_t> Words = WordsFrom(1, 27);
  EXPECT_THAT(std::span(Words).first(3), ElementsAre(1490674006, 2968045066, 2146517431));
  EXPECT_THAT(std::span(Words).last(3), ElementsAre(3421877836, 81689576, 1319079085));
  EXPECT_THAT(WordsFrom(12345, 3), ElementsAre(4040038937, 3213127663, 1791383891));
  // Both seeds are 1 beyond a multiple of 2147483647: 2147483648 is 2147483647 + 1 and 4294967295
  // is 2 * 2147483647 + 1. They must therefore give the words of seed 1.
  EXPECT_EQ(WordsFrom(2147483648, 27), Words);
  EXPECT_EQ(WordsFrom(4294967295, 27), Words);
}

TEST(RandStream, TurnsWordsIntoDeviates) {
  // A word is divided by the largest 32-bit value, not by 2^32, so a deviate of exactly 1 is
  // possible.
  constexpr double U1 = 1490674006 / 4294967295.0;
  constexpr double U2 = 2968045066 / 4294967295.0;
  RANDSTATES RS = CreateSeededRandStates(1);
  EXPECT_EQ(RandDouble(RS), U1);
  EXPECT_EQ(RandUniDouble(RS, -1, 3), 4 * U2 - 1);
  // The third word, 2146517431, leaves 431 when divided by 1000.
  EXPECT_EQ(RandIntRange(RS, 1000), 431);

  RS = CreateSeededRandStates(1);
  EXPECT_DOUBLE_EQ(RandNormal(RS, 5, 2),
                   5 + 2 * std::sqrt(-2 * std::log(U1)) * std::cos(6.283185307179586 * U2));
  // The next word is the third of the stream, so one normal deviate uses up exactly two words.
  EXPECT_EQ(RandUSLong(RS), 2146517431);
}

TEST(RandStream, WorksFromSeedsThatAreMultiplesOfTheModulus) {
  EXPECT_EQ(WordsFrom(2147483647, 30), WordsFrom(0, 30));
  EXPECT_EQ(WordsFrom(4294967294, 30), WordsFrom(0, 30));
  RANDSTATES RS = CreateSeededRandStates(0);
  // Equal words are not enough, as a stream stuck on one value would pass too; the deviates from
  // seed 0 must also be normal.
  ExpectDistribution([&] { return RandNormal(RS, 0, 1); }, gsl_cdf_ugaussian_P);
}

// The known draws are published to 15 significant digits, and are compared in full.
TEST(Generator, GivesTheKnownDrawsWhenNeverSeeded) {
  struct CASE {
    std::function<double()> Draw;
    std::array<const char*, 5> Known;  // the first four draws and the 2000th
  };
  const CASE Cases[] = {
      {ignlgi, {"695163044", "696626468", "1059541850", "620042603", "1422054432"}},
      {snorm,
       {"0.870327415931201", "0.872923780632672", "1.94679349154059", "0.982529515554368",
        "-0.203874496670142"}},
      {sexpo,
       {"0.987989303642594", "0.990715143365354", "0.799864725882866", "0.132422302037429",
        "0.524902304455962"}},
      {[] { return sgamma(0.5); },
       {"0.146883440990853", "0.341220972202318", "0.174672596705426", "0.449382357893492",
        "0.013616853770618"}},
      {[] { return sgamma(1.1); },
       {"1.46352017026023", "1.46666283467826", "3.05548097892453", "1.60240515241374",
        "1.17662792905584"}},
      {[] { return sgamma(20); },
       {"23.5326292591871", "23.5452260242378", "29.0443085113811", "24.0800739249764",
        "15.296321871543"}}};
  for (const CASE& Case : Cases) {
    // Assigning a fresh value brings back the state of a generator that was never seeded, whatever
    // earlier cases or tests have drawn.
    CombinedGen() = {};
    std::vector<std::string> Draws(2000);
    std::ranges::generate(Draws, [&] { return Format("%.15g", Case.Draw()); });
    // Drops the 5th to the 1999th draw, which leaves the five that Known lists.
    Draws.erase(Draws.begin() + 4, Draws.end() - 1);
    EXPECT_THAT(Draws, ElementsAreArray(Case.Known));
  }
}

TEST(Generator, FollowsItsDistributions) {
  SeedGenerator(1);
  ExpectDistribution(snorm, gsl_cdf_ugaussian_P);
  ExpectDistribution(sexpo, [](double X) { return gsl_cdf_exponential_P(X, 1); });
  for (const double Shape : {0.05, 0.999, 1.0, 3.0, 8.0, 500.0}) {
    SCOPED_TRACE(Shape);
    ExpectDistribution([=] { return sgamma(Shape); },
                       [=](double X) { return gsl_cdf_gamma_P(X, Shape, 1); });
  }
}

TEST(Generator, DependsOnTheRunSeedAlone) {
  SeedGenerator(0);
  const double First = sgamma(1.1);
  // Upsets two settings of the generator on purpose: seeding must undo both, or the draw below
  // would differ from First.
  CombinedGen().Current().Xqanti = true;
  CombinedGen().curntg = 5;
  SeedGenerator(0);
  EXPECT_EQ(sgamma(1.1), First);

  // Under a seeding that is linear in the run seed, these steps would all be the same.
  std::uint32_t Seed = 0;
  // Gives the distance from the first draw under one seed to the first draw under the next,
  // wrapped into [0, 1): draws of 0.9 and 0.2 give fmod(1 + 0.2 - 0.9, 1) = 0.3. For independent
  // uniform draws this is uniform too, which is what the identity function below stands for.
  const auto StepToNextSeed = [&] {
    SeedGenerator(Seed++);
    const double Draw = ranf();
    SeedGenerator(Seed++);
    return std::fmod(1 + ranf() - Draw, 1);
  };
  ExpectDistribution(StepToNextSeed, [](double X) { return X; });
}

TEST(Generator, RefusesSeedsOutsideTheirRange) {
  EXPECT_EQ(ErrorOf([] { setall(0, 1); }),
            " a, m, s out of order in mltmod - ABORT!\n"
            " a =   2082007225 s =            0 m =   2147483563\n"
            " mltmod requires: 0 < a < m; 0 < s < m\n");
}

TEST(MultiNormal, RecoversAKnownFactorAndDrawsThroughIt) {
  constexpr int P = 13;
  // An upper triangular factor with entries from 1 to 3 on and above the diagonal. As its diagonal
  // is positive, the covariance built below, R transposed times R, is positive definite and has no
  // other such factor.
  const auto R = [](int Row, int Col) { return Col < Row ? 0 : 2 + std::cos(Row + 3 * Col); };
  MATRIX Covariance(P, P);
  std::vector<double> Mean(P);
  for (int I = 0; I < P; I++) {
    Mean[I] = 10 * I;
    for (int J = 0; J < P; J++)
      for (int K = 0; K < P; K++) Covariance[I][J] += R(K, I) * R(K, J);
  }
  const std::vector<double> Block = setgmn(Mean, Covariance);
  // For P = 13 this is 13 * 16 / 2 + 1 = 105: as many as 13 means, the 91 entries of a triangle,
  // and one more.
  EXPECT_EQ(Block.size(), P * (P + 3) / 2 + 1);

  SeedGenerator(2);
  std::vector<double> Expected = Mean;
  // Adds R transposed times a vector of normal deviates to the mean, taking the deviates in the
  // order in which genmn must use them.
  for (int J = 0; J < P; J++) {
    const double Z = snorm();
    for (int I = 0; I < P; I++) Expected[I] += R(J, I) * Z;
  }
  // The same seed again, so that genmn meets the same deviates. X starts at 99 so that an entry
  // left unwritten, or added to, would show.
  SeedGenerator(2);
  std::vector<double> X(P, 99);
  std::vector<double> Work(P);
  genmn(Block, X, Work);
  EXPECT_THAT(X, Pointwise(DoubleNear(1e-9), Expected));
}

TEST(MultiNormal, RefusesWhatIsNoCovariance) {
  EXPECT_EQ(ErrorOf([] { setgmn({}, {}); }), "P nonpositive in SETGMN\nValue of P:            0\n");
  // The determinant is 1 - 1 = 0 for the first matrix and 1 - 4 = -3 for the second. Every ordered
  // comparison with NaN is false, so the third tests that a NaN does not slip past the check.
  for (const double OffDiagonal : {1.0, 2.0, std::nan("")}) {
    MATRIX Covariance(2, 2);
    Covariance.Data = {1, OffDiagonal, OffDiagonal, 1};
    EXPECT_EQ(ErrorOf([&] {
                setgmn(std::array{0.0, 0.0}, Covariance);
              }),
              " COVM not positive definite in SETGMN\n");
  }
}

}  // namespace
}  // namespace cladovex
