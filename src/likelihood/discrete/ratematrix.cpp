#include "likelihood/discrete/ratematrix.h"

#include <algorithm>
#include <array>

#include "likelihood/discrete/pmatrix.h"

namespace cladovex {
namespace {

constexpr int NoInDepRates = 4;

struct TRANSITION {
  int From;
  int To;
  int InDepRate;  // alpha1, beta1, alpha2 or beta2
};

// The changes of one trait of a pair, in the order of the dependent model's rates q12 to q43.
constexpr auto PAIRTRANSITIONS = std::to_array<TRANSITION>(
    {{0, 1, 2}, {0, 2, 0}, {1, 0, 3}, {1, 3, 0}, {2, 0, 1}, {2, 3, 2}, {3, 1, 1}, {3, 2, 3}});

void CreateInDEPAMatrix(MATRIX& Q, std::span<const double> Rates, int First = 0) {
  for (const auto& [From, To, Rate] : PAIRTRANSITIONS) Q[First + From][First + To] = Rates[Rate];
}

void CreateMSAMatrix(MATRIX& Q, const RATES& Rates, int First) {
  auto Rate = Rates.FullRates.begin();
  for (int From = First; From < Q.NoOfRows; From++)
    for (int To = First; To < Q.NoOfCols; To++)
      if (To != From) Q[From][To] = *Rate++ * Rates.Pis[To];
}

// The switches between the two halves of the states, which leave the observed state as it is.
void SetUpCoVarMatrix(MATRIX& Q, double ToSecond, double ToFirst) {
  const int Half = Q.NoOfRows / 2;
  for (int State = 0; State < Half; State++) {
    Q[State][State + Half] = ToSecond;
    Q[State + Half][State] = ToFirst;
  }
}

void CreateDepCVAMatrix(MATRIX& Q, std::span<const double> Rates) {
  CreateInDEPAMatrix(Q, Rates);
  CreateDEPAMatrix(Q, Rates.subspan(NoInDepRates), NoJointStates);
  const double qDI = Rates[Rates.size() - 2], qID = Rates.back();
  SetUpCoVarMatrix(Q, qID, qDI);
}

}  // namespace

bool SetUpAMatrix(const OPTIONS& Opt, const RATES& Rates, std::span<INVINFO> InvInfo) {
  for (INVINFO& Info : InvInfo) FillMatrix(Info.A, 0);
  MATRIX& Q = InvInfo.front().A;
  const std::span<const double> FullRates = Rates.FullRates;

  // Under the covarion switch nothing changes in the first half of the states.
  const int First = Opt.UseCovarion ? Q.NoOfRows / 2 : 0;
  if (Opt.UseCovarion) SetUpCoVarMatrix(Q, Rates.CVOnOff, Rates.CVOffOn);

  if (Opt.Model == MODEL_MULTISTATE) CreateMSAMatrix(Q, Rates, First);
  if (Opt.Model == MODEL_DISC_INDEP) CreateInDEPAMatrix(Q, FullRates, First);
  if (Opt.Model == MODEL_DISC_DEP) CreateDEPAMatrix(Q, FullRates, First);
  if (Opt.Model == MODEL_DISC_COVARION) CreateDepCVAMatrix(Q, FullRates);
  if (Opt.Model == MODEL_DISC_HETERO) {
    CreateInDEPAMatrix(Q, FullRates);
    CreateDEPAMatrix(InvInfo.back().A, FullRates.subspan(NoInDepRates));
  }

  for (INVINFO& Info : InvInfo) SetADiag(Info.A);
  return std::ranges::all_of(InvInfo, PreCalc);
}

void CreateDEPAMatrix(MATRIX& Q, std::span<const double> Rates, int First) {
  auto Rate = Rates.begin();
  for (const TRANSITION& Change : PAIRTRANSITIONS)
    Q[First + Change.From][First + Change.To] = *Rate++;
}

void SetADiag(MATRIX& Q) {
  for (int From = 0; From < Q.NoOfRows; From++) {
    double Sum = 0;
    for (int To = 0; To < Q.NoOfCols; To++)
      if (To != From) Sum += Q[From][To];
    Q[From][From] = -Sum;
  }
}

}  // namespace cladovex
