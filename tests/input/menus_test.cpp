/*
 * Answers are read from a string stream in place of the keyboard, and the tests compare the
 * prompts and the choice returned. A refused answer brings the whole menu back, whereas an unknown
 * model number or the end of input ends the run with an error.
 */
#include "input/menus.h"

#include <gtest/gtest.h>

#include <sstream>

#include "input/configured.h"

namespace cladovex {
namespace {

constexpr const char* NoAnalysis =
    "The input ended before the run command, so no analysis was run.\n";

// The choice is checked inside the capture, so the caller gets back only the text that was
// printed.
std::string ModelDialogue(const char* Data, const std::string& Typed, MODEL Expected) {
  const TREES Trees = LoadFixture(4, {Balanced}, Data);
  std::istringstream In(Typed);
  return OutputOf([&] { EXPECT_EQ(GetModel(Trees, In), Expected); });
}

TEST(ModelMenu, OffersWhatTheDataAllow) {
  const std::string First = "Please select the model of evolution to use.\n1)\tMultiState\n";
  // Every model keeps its number, so a menu has gaps where the data rule a model out. One trait
  // offers no regression, and a ? in the table removes the contrasts. A choice may end in a
  // carriage return or have no line end at all.
  const std::string Walks =
      "4)\tContinuous: Random Walk (Model A)\n5)\tContinuous: Directional (Model B)\n";
  const std::string Regression = "6)\tContinuous: Regression\n";
  const std::string Contrasts = "7)\tIndependent Contrast\n8)\tIndependent Contrast: Correlation\n";

  EXPECT_EQ(ModelDialogue("A x\nB y\nC x\nD y\n", "1\n", MODEL_MULTISTATE), First);
  EXPECT_EQ(ModelDialogue(OneTrait, "8\r\n", MODEL_CONTRAST_CORREL), First + Walks + Contrasts);
  const std::string ByteOrderMark = "\xEF\xBB\xBF";
  EXPECT_EQ(ModelDialogue(OneTrait, ByteOrderMark + "7\r\n", MODEL_CONTRAST),
            First + Walks + Contrasts);
  EXPECT_EQ(ModelDialogue("A 1 ?\nB 2 3\nC 4 1\nD 3 7\n", "6", MODEL_CON_REGRESSION),
            First + Walks + Regression);
  EXPECT_EQ(ModelDialogue(BinaryPair, "11\n", MODEL_DISC_HETERO),
            First + "2)\tDiscrete: Independent\n3)\tDiscrete: Dependant\n" + Walks + Regression +
                Contrasts + "9)\tIndependent Contrast: Regression\n10)\tDiscrete: Covarion\n");
}

TEST(ModelMenu, ExplainsARefusalAndAsksAgain) {
  // The first offending taxon is the one reported, so NA in B hides the y in C. With a single
  // binary site there is no third state to point at, and only the counts are given. The answer -1
  // is turned down without a word.
  const struct {
    const char *Data, *Typed, *Says;
  } Cases[] = {
      {ThreeStates, "-1", ""},
      {ThreeStates, "1x", "1x is not a valid model choice\n"},
      {ThreeStates, "10",
       "Taxa C has a third state at site 1: 2, after 0 and 1.\n"
       "Discrete analisis requiers two two state characters\n"
       "There are 3 states and 1 sites in the current data set.\n"},
      {"A 0 0\nB 1 -\nC 0 ?\nD 01 12\n", "3",
       "Taxa D has a third state at site 2: 2 in 12, after 0 and 1.\n"
       "Discrete analisis requiers two two state characters\n"
       "There are 3 states and 2 sites in the current data set.\n"},
      {"A 0\nB 1\nC 0\nD 1\n", "2",
       "Discrete analisis requiers two two state characters\n"
       "There are 2 states and 1 sites in the current data set.\n"},
      {"A 1 2\nB NA 2\nC 3 y\nD 4 5\n", "6",
       "Taxa B has NA at site 1, which is not a number.\nModel requires continues data.\n"},
      {OneTrait, "9", "Regression, requires two or more sites.\n"},
      {"A 1\nB ?\nC 4\nD 3\n", "7",
       "Currently estimating unknown data values is not supported in independent contrast "
       "methods, please use the continues models.\n"},
  };
  for (const auto& [Data, Typed, Says] : Cases) {
    // Answering 1 at once yields the bare menu, which must appear both before and after the
    // refusal.
    const std::string Menu = ModelDialogue(Data, "1\n", MODEL_MULTISTATE);
    EXPECT_EQ(ModelDialogue(Data, std::string(Typed) + "\n1\n", MODEL_MULTISTATE),
              Menu + Says + Menu);
  }
}

TEST(ModelMenu, EndsTheRunOnAnUnknownNumberOrWithoutInput) {
  const TREES Trees = LoadFixture(4, {Balanced}, OneTrait);
  const auto ErrorAfter = [&](const char* Typed) {
    std::istringstream In(Typed);
    return ErrorOf([&] { GetModel(Trees, In); });
  };
  // The last number is 2^32 + 1, which would become 1, a valid choice, if it were cut to 32 bits.
  for (const char* Typed : {"0\n", "\n", "12\n", "-2\n", "4294967297\n"})
    EXPECT_EQ(ErrorAfter(Typed), "Unkown model\n") << Typed;
  // Since -1 only asks again, the error comes from the next read, which finds no more input.
  EXPECT_EQ(ErrorAfter("-1\n"), std::string("Fatal error Reading model choice\n") + NoAnalysis);
}

TEST(AnalysisMenu, SkipsCommentsAndAsksAgainUntilInputEnds) {
  const std::string Menu =
      "Please select the analysis method to use.\n1)\tMaximum Likelihood.\n2)\tMCMC\n";
  std::istringstream In("# which?\r\n3\r\n2\r\n1");
  // The comment line is skipped without a new menu. This call stops after reading 2 and leaves the
  // 1 for the next call, so the order of the three calls matters.
  EXPECT_EQ(OutputOf([&] { EXPECT_EQ(GetAnalsis(In), ANALYSIS_MCMC); }),
            Menu + "Unknown choice: 3\n\n" + Menu);
  EXPECT_EQ(OutputOf([&] { EXPECT_EQ(GetAnalsis(In), ANALYSIS_ML); }), Menu);
  EXPECT_EQ(ErrorOf([&] { GetAnalsis(In); }), NoAnalysis);
}

}  // namespace
}  // namespace cladovex
