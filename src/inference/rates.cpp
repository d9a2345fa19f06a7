/*
 * Builds the parameter state that a search or a chain starts from, and moves a fit into a chain's
 * state. CreatRates seeds the random stream and sets the transforms, then lays out the rest for
 * discrete or for continuous data. For a chain on contrasts it runs a second time, inside
 * CreatCRates, to make a maximum-likelihood state whose estimates AdoptFit copies. Random draws
 * come from the state's own stream, so their order decides which start a seed gives.
 */
#include "inference/rates.h"

#include <algorithm>
#include <numeric>

#include "inference/modelfile.h"
#include "likelihood/continuous/continuous.h"
#include "likelihood/discrete/partials.h"
#include "likelihood/hooks.h"
#include "likelihood/likelihood.h"
#include "likelihood/mapping.h"
#include "records/transforms.h"

namespace cladovex {
namespace {

// An ambiguous token is shared among its symbols, and a symbol among its hidden states.
std::vector<double> FindEmpPis(const TREES& Trees) {
  const std::string& Symbols = Trees.SymbolList;
  std::vector<double> Counts(Symbols.size());
  for (int Site = 0; Site < Trees.NoOfSites; Site++)
    for (const auto& Taxa : Trees.Taxa) {
      // With symbols 0 and 1, the token "01" adds 0.5 to each count, and a token that contains
      // UnknownState is read as all the symbols. Each token that has symbols thus adds 1 in total.
      const std::string& Token = Taxa->DesDataChar[Site];
      const std::string& Seen = Token.find(UnknownState) == std::string::npos ? Token : Symbols;
      for (const char Symbol : Seen)
        Counts[Symbols.find(Symbol)] += 1 / static_cast<double>(Seen.size());
    }

  // Twins is the number of hidden states per symbol. With 4 states, 2 symbols, 10 taxa and 1 site
  // it is 2 and Total is 20: states 0 and 2 both get Counts[0] / 20, and the four values add up to
  // 1.
  const int Twins = Trees.NoOfStates / static_cast<int>(Symbols.size());
  const double Total = static_cast<double>(Trees.NoOfSites) * Trees.NoOfTaxa() * Twins;
  std::vector<double> Pis(Trees.NoOfStates);
  for (size_t State = 0; State < Pis.size(); State++)
    Pis[State] = Counts[State % Symbols.size()] / Total;
  return Pis;
}

// With 4 states, PI_UNI gives each 0.25. A type other than PI_EMP and PI_UNI gives each state 1,
// so the values then do not add up to 1.
void SetPiValues(const OPTIONS& Opt, const TREES& Trees, RATES& Rates) {
  if (Opt.PiTypes == PI_EMP)
    Rates.Pis = FindEmpPis(Trees);
  else
    Rates.Pis.assign(Trees.NoOfStates, Opt.PiTypes == PI_UNI ? 1.0 / Trees.NoOfStates : 1.0);
}

// Every rate starts in a group of its own or, under a cap, all in one.
void InitGroups(const OPTIONS& Opt, RATES& Rates) {
  Rates.MappingVect.assign(Rates.NoOfRates(), 0);
  // The minimum leaves a model without rates at 0 groups. Without a cap, 4 rates get the groups 0,
  // 1, 2 and 3, and the count becomes 4.
  Rates.NoOfRJRates = std::min(Rates.NoOfRates(), 1);
  if (Opt.CapRJRatesNo != Unset) return;
  std::iota(Rates.MappingVect.begin(), Rates.MappingVect.end(), 0);
  Rates.NoOfRJRates = Rates.NoOfRates();
}

void CreatDiscreteRates(const OPTIONS& Opt, const TREES& Trees, RATES& Rates) {
  Rates.Rates.assign(FindNoOfRates(Opt), 1);
  Rates.FullRates.resize(Opt.NoOfRates());
  SetPiValues(Opt, Trees, Rates);
  if (Opt.UseGamma) {
    Rates.GammaMults.resize(Opt.GammaCats);
    Rates.Gamma = Opt.EstGamma ? 1 : Opt.FixGamma;
  }
  if (Opt.UseRJMCMC) InitGroups(Opt, Rates);

  // One index per estimated value, in the order of EstValues, by which the result columns look up
  // its symbol.
  for (const ESTVALUE& Value : Trees.EstValues)
    Rates.EstDescData.push_back(RandEstState(Opt, Trees, Value, Rates.RS));
  if (Opt.Model == MODEL_DISC_HETERO)
    for (int ID = 0; ID < Trees.MaxNodes; ID++)
      Rates.Hetero.Map.push_back(RandIntRange(Rates.RS, HETERO::NoModels));
  // Comes last, when the free vector, Pis, gamma and groups all have their sizes and first values.
  MapRates(Opt, Rates);
}

void CreatContinuousRates(const OPTIONS& Opt, const TREES& Trees, RATES& Rates) {
  const int Traits = NoOfModelledTraits(Opt, Trees);
  Rates.Alpha.resize(Traits);
  if (Opt.Model != MODEL_CON_RANDWALK) Rates.Beta.resize(Trees.NoOfSites);
  Rates.Sigma = MATRIX(Traits, Traits);
  Rates.EstData.resize(Trees.EstValues.size());
  if (Opt.UseVarData) Rates.VarDataSite = 0;
}

// Sizes only what the model uses: a regression on 3 sites has 2 slopes, and the other models have
// one alpha per site. What stays empty gets no result column, since AddContrasts goes by these
// sizes.
CONTRASTRATES CreatContrastRates(MODEL Model, int Sites) {
  CONTRASTRATES Rates;
  if (Model == MODEL_CONTRAST_REG)
    Rates.RegBeta.resize(Sites - 1);
  else
    Rates.Alpha.resize(Sites);
  if (Model == MODEL_CONTRAST) Rates.SigmaSq.resize(Sites);
  if (Model == MODEL_CONTRAST_CORREL) Rates.Sigma = MATRIX(Sites, Sites);
  return Rates;
}

void CreatCRates(const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  if (Opt.ModelType() == MODEL_TYPE_CONTINUOUS)
    CreatContinuousRates(Opt, Trees, Rates);
  else
    Rates.ContrastRates = CreatContrastRates(Opt.Model, Trees.NoOfSites);

  if (Rates.Analysis == ANALYSIS_ML) {
    // A search's free vector holds just the estimated transforms. DrawTransforms fills it by
    // walking TRANSFORMS in the same order, so the two loops must keep the same test and order.
    for (const TRANSFORM& Transform : TRANSFORMS)
      if (Opt.*Transform.Est) Rates.Rates.push_back(Rates.*Transform.Value);
  } else if (Opt.ModelType() == MODEL_TYPE_CONTINUOUS) {
    Rates.Rates = MapConValsToRates(Rates);
  } else {
    // A chain on contrasts starts at the closed-form estimates.
    RATES Fit = CreatRates(Opt, Trees, ANALYSIS_ML);
    // Called for the estimates that it leaves in Fit; the returned likelihood is not used. The
    // call to CreatRates above does not come back here, since ANALYSIS_ML takes the first branch.
    Likelihood(Opt, Trees, Fit);
    AdoptFit(Rates, Fit);
  }
}

}  // namespace

RATES CreatRates(const OPTIONS& Opt, TREES& Trees, ANALYSIS Analysis) {
  RATES Rates;
  Rates.Analysis = Analysis;
  Rates.RS = CreateSeededRandStates(Opt.Seed);
  // An estimated transform starts at its neutral value, the others at their fixed one. This has to
  // precede CreatCRates, which copies the values into the free vector.
  for (const TRANSFORM& Transform : TRANSFORMS)
    Rates.*Transform.Value = Opt.*Transform.Est ? Transform.Neutral : Opt.*Transform.Fix;

  if (Opt.UseContinuousData())
    CreatCRates(Opt, Trees, Rates);
  else
    CreatDiscreteRates(Opt, Trees, Rates);

  // Needs the finished layout, because LoadModelFile compares the file's count and ranges with
  // those of Rates. A search ignores the stored models.
  if (Opt.LoadModels && Analysis == ANALYSIS_MCMC) {
    Rates.ModelFile = LoadModelFile(Opt.LoadModelsFN, Opt, Rates);
    ChangeModelFile(Rates);
  }
  if (!Opt.UseContinuousData()) SimData(Opt, Trees, Rates);
  return Rates;
}

// The free vector is laid out anew from the fit's values, not copied, since a search's vector
// holds only transforms.
void AdoptFit(RATES& Rates, const RATES& Fit) {
  Rates.Rates = MapConValsToRates(Fit);
  Rates.ContrastRates = Fit.ContrastRates;
  for (const TRANSFORM& Transform : TRANSFORMS) Rates.*Transform.Value = Fit.*Transform.Value;
}

// The span points into Rates.Rates, so it is valid only until that vector is resized or replaced.
std::span<double> RatesInUse(const OPTIONS& Opt, RATES& Rates) {
  return std::span(Rates.Rates).first(Opt.UseRJMCMC ? Rates.NoOfRJRates : Rates.NoOfRates());
}

int NoOfZeroAlphas(const OPTIONS& Opt, const RATES& Rates) {
  return Opt.AlphaZero ? static_cast<int>(Rates.Alpha.size()) : 0;
}

// The result is an index into EstSymbols, not a symbol.
int RandEstState(const OPTIONS& Opt, const TREES& Trees, const ESTVALUE& Value, RANDSTATES& RS) {
  return RandIntRange(RS, EstSymbols(Opt, Trees, Value).size());
}

}  // namespace cladovex
