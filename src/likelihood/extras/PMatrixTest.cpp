/*
 * Reads the rates of two dependent traits and a branch length from a stream, and prints the table
 * of transition probabilities that they give. The rates fill the matrix held in one INVINFO, its
 * decomposition goes into the same INVINFO, and the probabilities for the length are computed from
 * that, so the three steps must keep this order. A run ends in an exception: Finished after the
 * table, or Fatal on input that cannot be used.
 */
#include "likelihood/extras/PMatrixTest.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "foundation/errors.h"
#include "foundation/genlib.h"
#include "input/options.h"
#include "likelihood/discrete/ratematrix.h"

namespace cladovex {
namespace {

constexpr std::array STATENAMES = {"P(0,0)", "P(0,1)", "P(1,0)", "P(1,1)"};

double AskNumber(std::istream& In, const char* Name) {
  std::printf("%s:\t", Name);
  // The prompt has no newline, so it is flushed to be seen before the read waits.
  StdOut().Flush();
  std::string Word;
  if (!(In >> Word)) throw Fatal("The input ended before a value for %s.\n", Name);
  const std::optional<double> Value = ParseDouble(Word);
  if (!Value) throw Fatal("%s is not a valid number for %s.\n", Word.c_str(), Name);
  return *Value;
}

}  // namespace

void PMatrixTest(std::istream& In) {
  constexpr int N = STATENAMES.size();
  const std::vector<double> Rates = GetRates(In);
  const double T = AskNumber(In, "T");

  INVINFO InvInfo(N, /*NoOfThreads=*/1);
  CreateLocDEPAMatrix(InvInfo.A, Rates);
  LocPreCalc(InvInfo);
  MATRIX P(N, N);
  LocCreatFullPMatrix(InvInfo, T, P.Data);

  for (const char* Name : STATENAMES) std::printf("\t%s", Name);
  std::printf("\n");
  for (int From = 0; From < N; From++) {
    std::printf("%s", STATENAMES[From]);
    for (const double Chance : P[From]) std::printf("\t%f", Chance);
    std::printf("\n");
  }
  throw Finished();
}

std::vector<double> GetRates(std::istream& In) {
  // The starting value must be negative, since that is what makes the loop below ask for each rate
  // at least once.
  std::vector<double> Rates(DEPPRAMS.size(), Unset);
  for (size_t No = 0; No < Rates.size(); No++)
    while (Rates[No] < 0) Rates[No] = AskNumber(In, DEPPRAMS[No]);
  for (size_t No = 0; No < Rates.size(); No++) std::printf("%s\t%f\n", DEPPRAMS[No], Rates[No]);
  return Rates;
}

void CreateLocDEPAMatrix(MATRIX& Q, std::span<const double> Rates) {
  // CreateDEPAMatrix writes only the single-trait changes, so cells such as 0 to 3 keep this 0.
  // The diagonal comes last because it is the negated sum of the rest of its row.
  FillMatrix(Q, 0);
  CreateDEPAMatrix(Q, Rates);
  SetADiag(Q);
}

void LocPreCalc(INVINFO& InvInfo) {
  if (PreCalc(InvInfo)) return;
  SetEventPowers(InvInfo);
  InvInfo.Defective = true;
}

}  // namespace cladovex
