/*
 * Checks the stream generator, the files that keep its state and the deviates drawn from it. Each
 * test owns its RANDSTATES, and every draw advances it, so the expected words hold only in the
 * order written. The file tests make a SCRATCH before they use relative names.
 */
#include "foundation/extras/randstreams.h"

#include <gmock/gmock.h>
#include <gsl/gsl_cdf.h>

#include <array>

#include "foundation/extras/randdeviates.h"
#include "foundation/extras/randfiles.h"
#include "support/distributions.h"
#include "support/harness.h"

namespace cladovex {
namespace {

using testing::StartsWith;

TEST(RandStreamExtras, ReproducesTheReferenceGenerator) {
  RANDSTATES RS = CreateRandDefStates();
  // The word 3169973338 is above the largest 32-bit int, so read as a signed number it is 2^32
  // less.
  EXPECT_EQ(RandInt(RS), 3169973338 - (std::int64_t{1} << 32));
  EXPECT_EQ(RandIntBetween(RS, 0, UINT32_MAX), 2724982910);
  EXPECT_EQ(RandIntBetween(RS, 1000, 1099), 1037);  // from the word 347012937
}

TEST(RandStreamExtras, FindsARepeatOnlyWhereThereIsOne) {
  RANDSTATES RS = CreateRandDefStates();
  // The word 3169973338 matches, then 2724982910 differs from 1 and the check stops, having used
  // two words. That leaves 347012937 as the next word for the call below. The leading 0 is not
  // compared with the stream.
  EXPECT_FALSE(CheckRest(RS, std::array{0U, 3169973338U, 1U, 2U}));
  EXPECT_TRUE(CheckRest(RS, std::array{0U, 347012937U}));
  EXPECT_EQ(OutputOf([] { FindPriod(AllocRandStates(25)); }), "found repeat at 1\n");
}

TEST(RandFiles, ALoadedStreamGoesOnWhereTheSavedOneStood) {
  const SCRATCH Scratch;
  RANDSTATES RS = CreateSeededRandStates(4000000000);
  // The first save comes after 10 of the 25 words. The comparison takes 30 more, so the second
  // comes after 10 + 30 + 10 = 50 draws, exactly two full sets.
  for (int Round = 0; Round < 2; Round++) {  // in the middle of the words, then at their end
    for (int I = 0; I < 10; I++) RandUSLong(RS);
    SaveStates(RS, "state");
    RANDSTATES Loaded = LoadStates("state");
    EXPECT_EQ(Loaded.Seed, RS.Seed);
    for (int I = 0; I < 30; I++) EXPECT_EQ(RandUSLong(Loaded), RandUSLong(RS));
  }
}

TEST(RandFiles, WritesLittleEndianWordsAndAReadableDump) {
  const SCRATCH Scratch;
  RANDSTATES RS = CreateRandDefStates();
  SaveDieHardTest(RS, "words", 1);
  EXPECT_EQ(ReadText("words"), "\x5a\xf4\xf1\xbc");  // 3169973338
  EXPECT_THAT(OutputOf([&] { DumpStates(StdOut(), RS); }),
              StartsWith("Size:\t25\nSeed:\t0\nPID:\t0\nTempseed:\t0\nPos\t1\n\t0\t2515684779\n"));
}

TEST(RandFiles, RefusesWhatCannotBeWrittenOrIsNoState) {
  const SCRATCH Scratch;
  RANDSTATES RS = CreateRandDefStates();
  EXPECT_THAT(ErrorOf([&] { SaveStates(RS, "."); }),
              StartsWith("Could not open file . to write to. RandLib::"));
  EXPECT_EQ(ErrorOf([&] { SaveDieHardTest(RS, ".", 1); }), "Could not open file . for writting.\n");
  // This has to come before the first SaveStates to f, while there is no such file.
  EXPECT_EQ(ErrorOf([] { LoadStates("f"); }), "Could not open file f for reading\n");

  SaveStates(RS, "f");
  const std::string Good = ReadText("f");
  const auto WithByte = [&](int At, char Byte) {
    return std::string(Good).replace(At, 1, 1, Byte);
  };
  const auto ErrorFor = [](const std::string& Bytes) {
    return ErrorOf([&] { LoadStates(WriteText("f", Bytes)); });
  };
  // A top byte of 127 makes the size 127 * 2^24 + 25, which is positive but far more than the file
  // holds.
  for (const std::string& Bytes :
       {std::string(), Good.substr(0, Good.size() - 1), WithByte(3, 127)})
    EXPECT_EQ(ErrorFor(Bytes), "State file f is cut short\n");
  // A top byte of 0xff makes the number negative, and 26 is one more than the 25 words.
  for (const std::string& Bytes :
       {WithByte(0, 3), WithByte(3, '\xff'), WithByte(12, 26), WithByte(15, '\xff')})
    EXPECT_THAT(ErrorFor(Bytes), StartsWith("State file f has an impossible size"));
}

TEST(RandDeviates, FollowTheirDistributions) {
  RANDSTATES RS = CreateSeededRandStates(7);
  ExpectDistribution([&] { return NegExp(RS, 3); },
                     [](double X) { return gsl_cdf_exponential_P(X, 3); });
  for (const double Shape : {0.2, 0.9, 1.0, 1.1, 40.0}) {
    SCOPED_TRACE(Shape);
    ExpectDistribution([&] { return RndGamma(RS, Shape); },
                       [&](double X) { return gsl_cdf_gamma_P(X, Shape, 1); });
  }
  ExpectDistribution(
      [&] {
        // One Dirichlet component follows a beta distribution of its own parameter and the sum of
        // the others: 2 and 0.5 + 1 = 1.5.
        return DirichletRandomVariable(RS, std::array{0.5, 2.0, 1.0})[1];
      },
      [](double X) { return gsl_cdf_beta_P(X, 2, 1.5); });
  ExpectCounts([&] { return RandPoisson(RS, 2.5); },
               [](int K) { return gsl_cdf_poisson_P(K, 2.5); });
  ExpectCounts(
      [&] {
        return RandInProportion(RS, std::array{2.0, 0.0, 5.0, 3.0});
      },
      [](int K) {
        // The running sums of 2, 0, 5 and 3 over their total of 10; the weight 0 adds nothing, so
        // index 1 must never be drawn.
        return std::array{0.2, 0.2, 0.7, 1.0}.at(K);
      });
  EXPECT_NEAR(RandPoisson(RS, 10000), 10000, 500);
  EXPECT_NE(OutputOf([&] { EXPECT_EQ(RndGamma(RS, 0), 0); }), "");
}

}  // namespace
}  // namespace cladovex
