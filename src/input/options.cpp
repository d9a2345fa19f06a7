/*
 * Builds the options a run starts from, and recodes the caller's trees in place on the way. The
 * order matters: rates are named from the recoded trees, the lists kept per rate are sized after
 * that, and the MCMC defaults then fill those lists and add a prior for each name. The result
 * points to the trees, which must outlive it.
 */
#include "input/options.h"

#include <algorithm>
#include <array>
#include <span>

#include "foundation/RandLib.h"
#include "foundation/format.h"
#include "foundation/threaded.h"
#include "input/data.h"

namespace cladovex {
namespace {

constexpr std::array INDEPPRAMS = {"alpha1", "beta1", "alpha2", "beta2"};
constexpr std::array SWITCHPRAMS = {"qDI", "qID"};

constexpr RANGE PositivePriorRange = {0, 100};
constexpr RANGE SignedPriorRange = {-100, 100};

void RecodeData(TREES& Trees, MODEL Model, ANALYSIS Analysis) {
  // Returns before the loop at the end, so that loop clears the estimation flags of discrete data
  // only.
  if (GetModelType(Model) != MODEL_TYPE_DISCRETE) {
    RemoveConMissingData(Trees);
    return;
  }
  if (IsPairModel(Model)) SquashDep(Trees);

  // Only a chain can estimate a state. To a search, "?" is an unknown state like "-".
  if (Analysis == ANALYSIS_ML)
    for (const auto& Taxa : Trees.Taxa) Taxa->EstDataP.assign(Taxa->EstDataP.size(), false);
}

std::vector<std::string> RateNames(MODEL Model, const TREES& Trees) {
  std::vector<std::string> Names;
  const auto Add = [&](std::span<const char* const> Table) {
    Names.insert(Names.end(), Table.begin(), Table.end());
  };
  // Sites count from 1, and the last is included: "Beta" from site 2 with three sites gives Beta-2
  // and Beta-3.
  const auto AddPerSite = [&](const char* Stem, int FirstSite = 1) {
    for (int Site = FirstSite; Site <= Trees.NoOfSites; Site++)
      Names.push_back(Format("%s-%d", Stem, Site));
  };

  switch (Model) {
    // Ordered by the symbol left, then the symbol entered: A, B and C give qAB, qAC, qBA, qBC,
    // qCA, qCB.
    case MODEL_MULTISTATE:
      for (const char From : Trees.SymbolList)
        for (const char To : Trees.SymbolList)
          if (From != To) Names.push_back(CreatRateName(From, To));
      break;
    case MODEL_DISC_INDEP:
      Add(INDEPPRAMS);
      break;
    case MODEL_DISC_DEP:
      Add(DEPPRAMS);
      break;
    case MODEL_DISC_COVARION:
    // Four independent rates come first, then eight dependent ones; the covarion model adds two
    // more, which makes 14.
    case MODEL_DISC_HETERO:
      Add(INDEPPRAMS);
      Add(DEPPRAMS);
      if (Model == MODEL_DISC_COVARION) Add(SWITCHPRAMS);
      break;
    case MODEL_CON_RANDWALK:
      AddPerSite("alpha");
      break;
    case MODEL_CON_DIRECTIONAL:
    case MODEL_CONTRAST:
      AddPerSite("Alpha");
      AddPerSite(Model == MODEL_CONTRAST ? "Sigma" : "Beta");
      break;
    case MODEL_CONTRAST_CORREL:
      AddPerSite("Alpha");
      break;
    // Has one Alpha for the whole regression, then shares the slopes below: with three sites,
    // Alpha, Beta-2, Beta-3.
    case MODEL_CON_REGRESSION:
      Names.emplace_back("Alpha");
      [[fallthrough]];
    case MODEL_CONTRAST_REG:
      AddPerSite("Beta", 2);
      break;
  }
  return Names;
}

void SetOptRates(OPTIONS& Opt) {
  Opt.RateName = RateNames(Opt.Model, *Opt.Trees);
  Opt.ResTypes.assign(Opt.NoOfRates(), RES_NONE);
  Opt.ResNo.assign(Opt.NoOfRates(), Unset);
  Opt.ResConst.assign(Opt.NoOfRates(), Unset);
  // Continuous data get a deviation for each rate; otherwise a single one serves them all.
  Opt.RateDevPerParm.assign(Opt.UseContinuousData() ? Opt.NoOfRates() : 1, Opt.RateDev);
}

void SetMCMCDefaults(OPTIONS& Opt) {
  Opt.Itters = 1'010'000;
  Opt.BurnIn = 10'000;
  Opt.SamplePeriod = 1000;
  Opt.PriorCats = 100;
  SetAllRateDevs(Opt, 1);
  Opt.AutoTuneRD = true;
  Opt.DataDev = 0.05;

  for (const std::string& Name : Opt.RateName) {
    // Goes by the spelling in RateNames: if "Sigma" were renamed there, its prior would also cover
    // negative values.
    const bool Signed = Opt.UseContinuousData() && !Name.starts_with("Sigma");
    // Appended in the order of RateName, so a prior and its rate share an index.
    Opt.Priors.push_back(CreatUniPrior(Signed ? SignedPriorRange : PositivePriorRange));
  }
}

}  // namespace

OPTIONS CreatOptions(MODEL Model, ANALYSIS Analysis, const std::string& TreeFN,
                     const std::string& DataFN, TREES& Trees) {
  RecodeData(Trees, Model, Analysis);

  OPTIONS Opt;
  Opt.Model = Model;
  Opt.Analysis = Analysis;
  Opt.Trees = &Trees;
  Opt.TestCorrel = Opt.UseContinuousData();
  Opt.TreeFN = TreeFN;
  Opt.DataFN = DataFN;
  Opt.LogFN = DataFN + LogSuffix;
  Opt.Seed = GetSeed();
  Opt.Cores = GetMaxThreads();
  SetOptRates(Opt);
  // Must follow SetOptRates, whose names and list of deviations it works on.
  if (Analysis == ANALYSIS_MCMC) SetMCMCDefaults(Opt);
  return Opt;
}

std::string CreatRateName(char From, char To) { return {'q', From, To}; }

void SetAllRateDevs(OPTIONS& Opt, double RateDev) {
  Opt.RateDev = RateDev;
  // Overwrites the entries but does not size the list, so an empty one stays empty.
  std::ranges::fill(Opt.RateDevPerParm, RateDev);
}

}  // namespace cladovex
