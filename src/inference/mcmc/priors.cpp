#include "inference/mcmc/priors.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/mathlib.h"
#include "foundation/randdists.h"
#include "inference/mcmc/kinetree.h"
#include "inference/mcmc/moves.h"
#include "inference/rates.h"
#include "records/transforms.h"

namespace cladovex {
namespace {

constexpr double BetaScale = 100;
constexpr double Largest = std::numeric_limits<double>::max();

struct BETASHAPE {
  double Alpha;
  double Beta;

  bool Valid() const { return Alpha > 0 && Beta > 0 && IsNum(Alpha) && IsNum(Beta); }
};

BETASHAPE FindBetaShape(const PRIOR& Prior) {
  const auto [Mean, Variance] = Prior.DistVals;
  const double Rest = BetaScale - Mean;
  const double Beta = (Rest * Rest * Mean / Variance - Rest) / BetaScale;
  return {Mean * Beta / Rest, Beta};
}

double RateToBetaLh(double X, const PRIOR& Prior, int Cats) {
  const BETASHAPE Shape = FindBetaShape(Prior);
  if (!(X >= 0 && X < BetaScale) || !Shape.Valid()) return 0;
  const double Cat = std::min(std::floor(X * Cats / BetaScale), Cats - 1.0);
  const double Lower = Cat / Cats, Upper = (Cat + 1) / Cats;
  const double Below = incbet(Shape.Alpha, Shape.Beta, Lower);
  // Near 1 the two lower tails would lose their difference to rounding; the upper tails keep it.
  if (Below < 0.5) return incbet(Shape.Alpha, Shape.Beta, Upper) - Below;
  return incbet(Shape.Beta, Shape.Alpha, 1 - Lower) - incbet(Shape.Beta, Shape.Alpha, 1 - Upper);
}

// The gamma distribution's probability of [X, Next], in units of its scale, where Below is its
// lower tail at X. Beyond its middle the two lower tails are both close to 1, and their difference
// would lose to rounding what the upper tails keep: far in the tail it would even come to 0.
double GammaInterval(double Shape, double Below, double X, double Next) {
  return Below < 0.5 ? igam(Shape, Next) - Below : igamc(Shape, X) - igamc(Shape, Next);
}

double PriorProbability(double X, const PRIOR& Prior, int Cats) {
  const auto [First, Second] = Prior.DistVals;
  const double Next = X + 1.0 / Cats;
  switch (Prior.Dist) {
    case DIST_BETA:
      return RateToBetaLh(X, Prior, Cats);
    case DIST_GAMMA: {
      const double Below = igam(Second, X / First);
      return Below > 0 ? GammaInterval(Second, Below, X / First, Next / First) : 0;
    }
    case DIST_UNIFORM:
      return RANGE{First, Second}.Holds(X) ? 1 / (Second - First) : 0;
    case DIST_EXP:
      return GammaInterval(1, igam(1, X / First), X / First, Next / First);
    case DIST_CHI:
      break;
  }
  return 1;
}

// The log density at X, without the categories of CaclPriorCost; NaN where it has none.
double LnDensity(double X, const PRIOR& Prior) {
  const auto [First, Second] = Prior.DistVals;
  const double NaN = std::numeric_limits<double>::quiet_NaN();
  switch (Prior.Dist) {
    case DIST_BETA: {
      const BETASHAPE Shape = FindBetaShape(Prior);
      const double Y = X / BetaScale;
      if (!(Y > 0 && Y < 1) || !Shape.Valid()) return NaN;
      return (Shape.Alpha - 1) * std::log(Y) + (Shape.Beta - 1) * std::log1p(-Y) -
             (lgam(Shape.Alpha) + lgam(Shape.Beta) - lgam(Shape.Alpha + Shape.Beta)) -
             std::log(BetaScale);
    }
    case DIST_GAMMA:
      if (!(X > 0 && First > 0 && Second > 0)) return NaN;
      return (Second - 1) * std::log(X / First) - X / First - lgam(Second) - std::log(First);
    case DIST_UNIFORM:
      return RANGE{First, Second}.Holds(X) ? -std::log(Second - First) : NaN;
    case DIST_EXP:
      return X >= 0 && First > 0 ? -X / First - std::log(First) : NaN;
    case DIST_CHI:
      break;
  }
  return 0;
}

// The prior's probability of the values up to X.
double Cumulative(double X, const PRIOR& Prior) {
  const auto [First, Second] = Prior.DistVals;
  switch (Prior.Dist) {
    case DIST_BETA: {
      const BETASHAPE Shape = FindBetaShape(Prior);
      return Shape.Valid() ? incbet(Shape.Alpha, Shape.Beta, std::clamp(X / BetaScale, 0.0, 1.0))
                           : 0;
    }
    case DIST_GAMMA:
      return First > 0 && Second > 0 ? igam(Second, X / First) : 0;
    case DIST_UNIFORM:
      return (RANGE{First, Second}.Clamp(X) - First) / (Second - First);
    case DIST_EXP:
      return -std::expm1(-std::max(X, 0.0) / First);
    case DIST_CHI:
      break;
  }
  return 0;
}

double MassWithin(const PRIOR& Prior, RANGE Domain) {
  // The chi prior is flat, and has no mass to share out.
  if (Prior.Dist == DIST_CHI) return 1;
  return Cumulative(Domain.Max, Prior) - Cumulative(Domain.Min, Prior);
}

double DrawFromPrior(RANDSTATES& RS, const PRIOR& Prior, RANGE Domain) {
  const auto [First, Second] = Prior.DistVals;
  const BETASHAPE Shape = FindBetaShape(Prior);
  if (Prior.Dist == DIST_UNIFORM)
    return RandUniDouble(RS, Domain.Clamp(First), Domain.Clamp(Second));
  if (Prior.Dist == DIST_EXP) return Domain.Clamp(First * sexpo());
  if (Prior.Dist == DIST_GAMMA && Second > 0) return Domain.Clamp(First * sgamma(Second));
  if (Prior.Dist == DIST_BETA && Shape.Valid()) {
    const double Part = sgamma(Shape.Alpha);
    return Domain.Clamp(BetaScale * Part / (Part + sgamma(Shape.Beta)));
  }
  return Domain.Clamp(RandDouble(RS));
}

// Where an entry of the free vector can lie, whatever its prior.
RANGE RateDomain(const OPTIONS& Opt, const RATES& Rates, int No) {
  if (!Opt.UseContinuousData()) return RateRange;
  const bool IsSigmaSq = No >= Rates.NoOfRates() - std::ssize(Rates.ContrastRates.SigmaSq);
  return {IsSigmaSq ? 0 : -Largest, Largest};
}

// How a value's prior is scored. The number of group values changes under reversible jump, so their
// prior has to be a density; the other values are always there, and keep their categories.
enum class SCORE { Categories, Density };

// Calls Visit(Value, Prior, Domain, Score) on every value of the state that has a prior.
void ForEachPrior(const OPTIONS& Opt, RATES& Rates, auto Visit) {
  const std::span<double> Values = RatesInUse(Opt, Rates);
  const SCORE RateScore = Opt.UseRJMCMC ? SCORE::Density : SCORE::Categories;
  for (int No = NoOfZeroAlphas(Opt, Rates); No < std::ssize(Values); No++)
    Visit(Values[No], Rates.Priors[Opt.UseRJMCMC ? 0 : No], RateDomain(Opt, Rates, No), RateScore);
  for (const TRANSFORM& Transform : TRANSFORMS)
    if (Opt.*Transform.Est)
      Visit(Rates.*Transform.Value, Opt.*Transform.Prior, Transform.Range, SCORE::Categories);
  if (Opt.EstGamma) Visit(Rates.Gamma, Opt.GammaPrior, RateRange, SCORE::Categories);
}

// A split under reversible jump can take a rate out of its domain.
double CostWithin(double Value, const PRIOR& Prior, RANGE Domain, SCORE Score, int Cats) {
  if (!Domain.Holds(Value)) return Impossible;
  return Score == SCORE::Density ? LnPriorDensity(Value, Prior, Domain)
                                 : CaclPriorCost(Value, Prior, Cats);
}

void ForEachHyperValue(RATES& Rates, auto Visit) {
  for (PRIOR& Prior : Rates.Priors)
    for (int No = 0; Prior.UseHP && No < Prior.NoOfVals(); No++)
      Visit(Prior.DistVals[No], Prior.HP[No]);
}

}  // namespace

std::vector<int> RatesWithPriors(const OPTIONS& Opt) {
  // Restrictions do not act on the continuous models, though `preset` can set them.
  std::vector<int> Free;
  for (int Rate = 0; Rate < Opt.NoOfRates(); Rate++)
    if (Opt.ResTypes[Rate] == RES_NONE || Opt.UseContinuousData()) Free.push_back(Rate);
  // The R model's one rate, unless it is fixed, takes the prior of the first of them.
  if (Opt.UseRModel) Free.resize(NoOfFreeRates(Opt), 0);
  return Free;
}

void CreatPriors(const OPTIONS& Opt, RATES& Rates) {
  if (Opt.UseRJMCMC) {
    Rates.Priors = {Opt.RJPrior};
    return;
  }
  for (const int Rate : RatesWithPriors(Opt)) Rates.Priors.push_back(Opt.Priors[Rate]);
}

void SetRatesToPriors(const OPTIONS& Opt, RATES& Rates) {
  if (Opt.ModelType() != MODEL_TYPE_CONTINUOUS) return;
  for (int No = NoOfZeroAlphas(Opt, Rates); No < Rates.NoOfRates(); No++) {
    const PRIOR& Prior = Rates.Priors[No];
    if (Prior.Dist == DIST_UNIFORM)
      Rates.Rates[No] = RANGE{Prior.DistVals[0], Prior.DistVals[1]}.Middle();
  }
}

double CaclPriorCost(double X, const PRIOR& Prior, int Cats) {
  const double Cost = std::log(PriorProbability(X, Prior, Cats));
  return IsNum(Cost) ? Cost : Impossible;
}

double LnPriorDensity(double X, const PRIOR& Prior, RANGE Domain) {
  const double Cost = LnDensity(X, Prior) - std::log(MassWithin(Prior, Domain));
  return IsNum(Cost) ? Cost : Impossible;
}

double CalcPriors(const OPTIONS& Opt, RATES& Rates) {
  if (Opt.LoadModels) return Rates.LhPrior = 0;
  Rates.LhPrior = Opt.UseKinetree ? CalcKTPriors(Rates.Kinetree) : 0;
  ForEachPrior(Opt, Rates, [&](double Value, const PRIOR& Prior, RANGE Domain, SCORE Score) {
    if (Rates.LhPrior == Impossible) return;
    const double Cost = CostWithin(Value, Prior, Domain, Score, Opt.PriorCats);
    Rates.LhPrior = Cost == Impossible ? Impossible : Rates.LhPrior + Cost;
  });
  return Rates.LhPrior;
}

void SetValidStartingPriors(const OPTIONS& Opt, RATES& Rates, int Attempt) {
  if (Attempt > 0)
    ForEachHyperValue(Rates, [&](double& Value, RANGE Range) {
      Value = RandUniDouble(Rates.RS, Range.Min, Range.Max);
    });
  ForEachPrior(Opt, Rates, [&](double& Value, const PRIOR& Prior, RANGE Domain, SCORE Score) {
    if (Attempt > 0 || CostWithin(Value, Prior, Domain, Score, Opt.PriorCats) == Impossible)
      Value = DrawFromPrior(Rates.RS, Prior, Domain);
  });
  // With many states, hardly any rates but equal ones give real eigenvalues.
  if (!Opt.UseContinuousData() && Attempt % 2 == 1 && !Rates.Rates.empty())
    std::ranges::fill(Rates.Rates, Rates.Rates.front());
}

void MutatePriorsNormal(RATES& Rates, double Dev) {
  ForEachHyperValue(
      Rates, [&](double& Value, RANGE Range) { Value = NormalInRange(Rates, Value, Dev, Range); });
}

}  // namespace cladovex
