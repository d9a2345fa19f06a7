#include "inference/mcmc/priors.h"

#include <gsl/gsl_cdf.h>
#include <gsl/gsl_randist.h>
#include <gtest/gtest.h>

#include <cmath>

#include "inference/mcmc/kinetree.h"
#include "support/analysis.h"
#include "support/simulate.h"

namespace cladovex {
namespace {

TEST(Priors, ScoreTheIntervalThatAValueStandsFor) {
  struct CASE {
    PRIOR Prior;
    double X;
    double Probability;
  };
  // A mean of 20 and a variance of 400 on the scale to 100 make Beta(0.6, 2.4), and a mean of 5
  // and a variance of 5 make Beta(4.7, 89.3). Far in a tail only the upper tails keep the interval.
  for (const auto& [Prior, X, Probability] : std::vector<CASE>{
           {{DIST_UNIFORM, {2, 6}}, 6, 0.25},
           {{DIST_EXP, {10}}, 400, gsl_cdf_exponential_Q(400, 10) * -std::expm1(-0.002)},
           {{DIST_GAMMA, {2, 3}}, 100, gsl_cdf_gamma_Q(100, 3, 2) - gsl_cdf_gamma_Q(100.02, 3, 2)},
           {{DIST_BETA, {5, 5}},
            61,
            gsl_cdf_beta_Q(0.6, 4.7, 89.3) - gsl_cdf_beta_Q(0.62, 4.7, 89.3)},
           {{DIST_UNIFORM, {2, 6}}, 6.001, 0},
           {{DIST_EXP, {10}}, 0, -std::expm1(-0.002)},
           {{DIST_EXP, {10}}, -1, 0},
           {{DIST_GAMMA, {2, 3}}, 5, gsl_cdf_gamma_P(5.02, 3, 2) - gsl_cdf_gamma_P(5, 3, 2)},
           {{DIST_GAMMA, {2, 3}}, 0, 0},
           {{DIST_BETA, {20, 400}},
            33,
            gsl_cdf_beta_P(0.34, 0.6, 2.4) - gsl_cdf_beta_P(0.32, 0.6, 2.4)},
           {{DIST_BETA, {20, 400}}, 100, 0},
           {{DIST_BETA, {20, 400}}, -3, 0},
           {{DIST_BETA, {20, 4000}}, 33, 0},
           {{DIST_CHI, {1, 2}}, 7, 1}})
    EXPECT_NEAR(CaclPriorCost(X, Prior, 50), Probability > 0 ? std::log(Probability) : Impossible,
                1e-9)
        << Prior.Name() << " at " << X;
}

// Under reversible jump the number of values changes, so they need a density.
TEST(Priors, ScoreAJumpsValuesByTheDensityOfThePartOfThePriorThatTheyCanReach) {
  struct CASE {
    PRIOR Prior;
    double X;
    double Density;
  };
  const RANGE Domain = {1, 50};
  const double ExpMass = gsl_cdf_exponential_P(50, 10) - gsl_cdf_exponential_P(1, 10);
  const double GammaMass = gsl_cdf_gamma_P(50, 3, 2) - gsl_cdf_gamma_P(1, 3, 2);
  const double BetaMass = gsl_cdf_beta_P(0.5, 0.6, 2.4) - gsl_cdf_beta_P(0.01, 0.6, 2.4);
  for (const auto& [Prior, X, Density] : std::vector<CASE>{
           {{DIST_UNIFORM, {0, 100}}, 6, 1.0 / 49},
           {{DIST_UNIFORM, {2, 6}}, 6.001, 0},
           {{DIST_EXP, {10}}, 4, gsl_ran_exponential_pdf(4, 10) / ExpMass},
           {{DIST_GAMMA, {2, 3}}, 5, gsl_ran_gamma_pdf(5, 3, 2) / GammaMass},
           {{DIST_GAMMA, {-2, 3}}, 5, 0},
           {{DIST_BETA, {20, 400}}, 33, gsl_ran_beta_pdf(0.33, 0.6, 2.4) / 100 / BetaMass},
           {{DIST_BETA, {20, 4000}}, 33, 0},
           {{DIST_CHI, {1, 2}}, 7, 1}})
    EXPECT_NEAR(LnPriorDensity(X, Prior, Domain), Density > 0 ? std::log(Density) : Impossible,
                1e-9)
        << Prior.Name() << " at " << X;
}

TEST(Priors, AddUpOverGroupsAndTransformsAndFailAsAWhole) {
  PREPARED Run(MODEL_DISC_DEP, ANALYSIS_MCMC, RandomSample(6, 2, "01"),
               "revjump uniform 0 5000; kappa; gamma 4");
  RATES& Rates = Run.Rates;
  CreatPriors(Run.Opt, Rates);
  Rates.NoOfRJRates = 3;
  // The group values cannot pass the largest rate, and their prior is confined to the rates' range.
  EXPECT_NEAR(CalcPriors(Run.Opt, Rates),
              -std::log(std::pow(RateRange.Width(), 3) * 2.9999999 * 100), 1e-9);
  Rates.Gamma = 101;
  EXPECT_EQ(CalcPriors(Run.Opt, Rates), Impossible);

  // A split can go beyond the largest rate, whatever the prior allows.
  Rates.Gamma = 1;
  Rates.Rates[2] = 1500;
  EXPECT_EQ(CalcPriors(Run.Opt, Rates), Impossible);
}

// The width is the same however narrow the range: a draw outside it is simply repeated.
TEST(Priors, TheHyperPriorMoveDrawsWithItsWholeWidth) {
  RATES Rates;
  Rates.RS = CreateSeededRandStates(5);
  Rates.Priors = {
      {.Dist = DIST_GAMMA, .DistVals = {0.5, 3}, .UseHP = true, .HP = {{{0, 1}, {2, 4}}}},
      {.Dist = DIST_EXP, .DistVals = {7}}};
  RANDSTATES Copy = Rates.RS;
  const auto Redrawn = [&](double From, RANGE Range) {
    double Y = RandNormal(Copy, From, 10);
    while (!Range.Holds(Y)) Y = RandNormal(Copy, From, 10);
    return Y;
  };
  const double First = Redrawn(0.5, {0, 1});
  const double Second = Redrawn(3, {2, 4});

  MutatePriorsNormal(Rates, 10);
  EXPECT_EQ(Rates.Priors[0].DistVals[0], First);
  EXPECT_EQ(Rates.Priors[0].DistVals[1], Second);
  EXPECT_EQ(Rates.Priors[1].DistVals[0], 7);
}

TEST(Priors, ScalesAreGammaDistributedWithModeOne) {
  const KINETREE Two = {.NodeList = {{.Scale = 0.3}, {.Scale = 12}}};
  EXPECT_NEAR(CalcKTPriors(Two),
              std::log(gsl_ran_gamma_pdf(0.3, 1.1, 10) * gsl_ran_gamma_pdf(12, 1.1, 10)), 1e-12);
}

}  // namespace
}  // namespace cladovex
