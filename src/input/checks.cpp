#include "input/checks.h"

#include <cstdio>
#include <string>

#include "foundation/errors.h"
#include "foundation/format.h"
#include "input/commands/files.h"
#include "records/trees.h"

namespace cladovex {
namespace {

constexpr int MaxFreeParameters = 25;

void CheckNoOfRates(const OPTIONS& Opt) {
  if (Opt.UseContinuousData() || Opt.UseRJMCMC) return;
  const int NoOfRates = FindNoOfRates(Opt);
  if (NoOfRates > MaxFreeParameters)
    throw Fatal(
        "Too many free parameter to estimate (%d), try reducing the model or using RJ MCMC\n"
        "If you believe you data can support this number of free parameter please contact the "
        "developers to have this limitation removed.\n",
        NoOfRates);
}

// Where a chain of ties from Rate ends: a free or fixed rate.
int TiedTo(const OPTIONS& Opt, int Rate) {
  while (Opt.ResTypes[Rate] == RES_RATE) Rate = Opt.ResNo[Rate];
  return Rate;
}

// The closed form of one shared rate reads only the first rate, so every other must equal it.
bool SharesTheFirstRate(const OPTIONS& Opt) {
  if (Opt.UseContinuousData()) return true;
  const int First = TiedTo(Opt, 0);
  const auto Fixed = [&](int Rate) { return Opt.ResTypes[Rate] == RES_CONST; };
  for (int Rate = 0; Rate < Opt.NoOfRates(); Rate++) {
    const int End = TiedTo(Opt, Rate);
    if (End != First && !(Fixed(End) && Fixed(First) && Opt.ResConst[End] == Opt.ResConst[First]))
      return false;
  }
  return true;
}

// A chain samples at every multiple of the sample period past its burn-in, up to its last
// iteration. With equal trees the run's burn-in comes first, and each tree's chain has its own.
void CheckSamples(const OPTIONS& Opt) {
  if (Opt.Analysis != ANALYSIS_MCMC || Opt.Itters == Endless) return;
  const int BurnIn = Opt.UseEqualTrees ? Opt.EqualTreesBI : Opt.BurnIn;
  if (Opt.Itters - Opt.Itters % Opt.SamplePeriod <= BurnIn)
    throw Fatal(
        "A chain of %d iterations takes no sample past a burn-in of %d, with a sample every %d "
        "iterations.\n",
        Opt.Itters, BurnIn, Opt.SamplePeriod);
}

void CheckCombinations(const OPTIONS& Opt) {
  struct CONFLICT {
    bool Arises;
    const char* Setting;
    std::string With;
  };

  const std::string Model = Format("the model \"%s\"", MODELNAMES[static_cast<int>(Opt.Model)]);
  const bool Chain = Opt.Analysis == ANALYSIS_MCMC;
  const bool Contrast = Opt.ModelType() == MODEL_TYPE_CONTRAST;
  // A node of interest of models 4 to 6 becomes such a value at preparation.
  const bool EstConValues =
      Opt.UseContinuousData() &&
      (EstData(*Opt.Trees) || (Opt.ModelType() == MODEL_TYPE_CONTINUOUS && !Opt.RecNodes.empty()));
  const CONFLICT Conflicts[] = {
      {Opt.UseCovarion && Opt.Model == MODEL_DISC_COVARION, "covarion", Model},
      {Opt.UseCovarion && Opt.NOSPerSite, "covarion", "fitnospersite"},
      {Opt.UseCovarion && Opt.AnalyticalP, "covarion", "preset m1p"},
      {Opt.NOSPerSite && IsPairModel(Opt.Model), "fitnospersite", Model},
      {Opt.AnalyticalP && !SharesTheFirstRate(Opt), Opt.NOSPerSite ? "fitnospersite" : "preset m1p",
       "rates that differ from the first"},
      {Opt.UseRJMCMC && Opt.UseRModel, "revjump", "rmodel"},
      {Opt.UseVarData && Opt.ModelType() != MODEL_TYPE_CONTINUOUS, "vardata", Model},
      {Opt.UseVarData && !Chain, "vardata", "maximum likelihood"},
      {Opt.UseVarData && !Opt.RecNodes.empty(), "vardata", "nodes of interest"},
      // Each of them takes the place of the first trait.
      {Opt.UseVarData && Opt.NodeData, "vardata", "nodedata"},
      {Opt.UseVarData && Opt.NodeBLData, "vardata", "nodebldata"},
      {Opt.NodeData && Contrast, "nodedata", Model},
      {Opt.NodeBLData && (Contrast || Opt.Model == MODEL_CON_REGRESSION), "nodebldata", Model},
      {Opt.NodeBLData && Opt.Trees->NoOfSites == 1, "nodebldata", "a single site"},
      {Opt.Stones && Chain && Opt.Itters == Endless, "stones", "iterations -1"},
      // Those values have no prior, so the marginal likelihood is not defined.
      {Opt.Stones && Chain && EstConValues, "stones", "continuous values to estimate"},
  };
  for (const auto& [Arises, Setting, With] : Conflicts)
    if (Arises) throw Fatal("%s cannot be used with %s.\n", Setting, With.c_str());
}

}  // namespace

void CheckOptions(const OPTIONS& Opt) {
  std::printf("\n");
  if (Opt.LoadModels && Opt.UseRJMCMC)
    throw Fatal("RJ MCMC and the use of a model file are mutuality exclusive.\n");
  CheckNoOfRates(Opt);
  if (Opt.UseCovarion && Opt.Model == MODEL_DISC_HETERO) throw Fatal("CV not supported\n");
  CheckCombinations(Opt);
  CheckSamples(Opt);
  RefuseOutputsOverFiles(Opt);
}

}  // namespace cladovex
