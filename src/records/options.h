// The configuration of a run. The defaults here are those that no model or analysis changes;
// CreatOptions sets the others.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/outfile.h"
#include "records/model.h"
#include "records/prior.h"
#include "records/recnode.h"
#include "records/stones.h"
#include "records/trees.h"

namespace cladovex {

enum class RES_TYPE { RES_NONE, RES_CONST, RES_RATE };
enum class PI_TYPE { PI_UNI, PI_EMP, PI_NONE };
using enum RES_TYPE;
using enum PI_TYPE;

inline constexpr RANGE KappaRange = {1e-7, 3};
inline constexpr RANGE DeltaRange = {1e-7, 3};
inline constexpr RANGE LambdaRange = {1e-7, 1};
inline constexpr RANGE OURange = {1e-7, 200};

// OPTIONS::Itters of a chain that runs until it is stopped.
inline constexpr int Endless = -1;

// Alternative data sets for the first site of a continuous model.
struct VARDATA {
  std::vector<std::vector<double>> Data;  // each in the order of TREES::Taxa

  int NoPoints() const { return static_cast<int>(Data.size()); }
};

// What a run adds to the name of its data file, or of its log, for the files that it names so.
inline constexpr const char* LogSuffix = ".log.txt";            // of the data file, for the log
inline constexpr const char* SummarySuffix = ".sum.txt";        // of the data file
inline constexpr const char* KTTreesSuffix = ".KT.trees";       // of the data file
inline constexpr const char* KTLogSuffix = ".KT.txt";           // of the data file
inline constexpr const char* ScheduleSuffix = ".Schedule.txt";  // of the log
inline constexpr const char* StonesSuffix = ".Stones.txt";      // of the log

struct OPTIONS {
  MODEL Model = MODEL_MULTISTATE;
  ANALYSIS Analysis = ANALYSIS_ML;
  TREES* Trees = nullptr;  // not owned

  // Per model rate.
  std::vector<std::string> RateName;
  std::vector<RES_TYPE> ResTypes;
  std::vector<int> ResNo;        // RES_RATE: the rate that it is tied to
  std::vector<double> ResConst;  // RES_CONST: its value
  std::vector<PRIOR> Priors;     // MCMC only

  // Discrete models.
  PI_TYPE PiTypes = PI_NONE;
  bool UseCovarion = false;
  bool UseRModel = false;  // one rate for every transition
  double RModelP = Unset;  // that rate, when it is fixed
  bool AnalyticalP = false;
  bool NOSPerSite = false;
  bool UseGamma = false;
  bool EstGamma = false;
  double FixGamma = Unset;
  int GammaCats = 1;
  bool UseRJMCMC = false;
  int CapRJRatesNo = Unset;

  // Continuous and contrast models.
  bool TestCorrel = false;
  bool AlphaZero = false;
  bool NodeData = false;
  bool NodeBLData = false;
  bool UseKinetree = false;  // variable rates
  bool UseVarData = false;
  std::string VarDataFile;
  VARDATA VarData;

  // Tree transforms. TRANSFORMS gathers the fields of each.
  bool UseKappa = false, UseDelta = false, UseLambda = false, UseOU = false;
  bool EstKappa = false, EstDelta = false, EstLambda = false, EstOU = false;
  double FixKappa = Unset, FixDelta = Unset, FixLambda = Unset, FixOU = Unset;

  std::vector<RECNODE> RecNodes;  // newest first

  // Length of the run.
  int MLTries = 10;
  int Itters = Unset;
  int SamplePeriod = Unset;
  int BurnIn = Unset;
  bool UseEqualTrees = false;
  int EqualTreesBI = Unset;
  std::optional<STONES> Stones;
  bool MCMCMLStart = false;

  // Priors other than those of the model rates.
  int PriorCats = Unset;
  PRIOR RJPrior = CreatUniPrior({0, 100});
  PRIOR GammaPrior = CreatUniPrior({0, 100});
  PRIOR KappaPrior = CreatUniPrior(KappaRange);
  PRIOR DeltaPrior = CreatUniPrior(DeltaRange);
  PRIOR LambdaPrior = CreatUniPrior(LambdaRange);
  PRIOR OUPrior = CreatExpPrior(1);

  // Proposal steps, which the schedule retunes while the chain runs.
  double RateDev = Unset;
  std::vector<double> RateDevPerParm;  // discrete models have one entry, the others one per rate
  bool AutoTuneRD = false;
  double DataDev = 0.2;
  bool FixDataDev = false;  // a command gave its value
  bool AutoTuneDD = false;
  double VarRatesDev = 100;
  bool VarRatesAutoTune = false;
  double KappaDev = 1, DeltaDev = 1, LambdaDev = 1, OUDev = 1;
  double HPDev = 1;

  // Files.
  std::string TreeFN;
  std::string DataFN;
  std::string BatchFN;  // the batch file of the job; empty outside batch mode
  std::string LogFN;
  std::optional<OUTFILE> LogFile;  // opened by the preparation
  bool Headers = true;
  bool Summary = false;
  bool UseSchedule = false;
  std::string SaveTrees;  // empty when the trees are not saved
  bool SaveModels = false;
  std::string SaveModelsFN;
  bool LoadModels = false;
  std::string LoadModelsFN;
  std::vector<std::string> AddErrFNs;  // read at once, but the run must not write over them

  std::uint32_t Seed = 0;
  int Cores = 1;
  static constexpr int Precision = 64;

  MODEL_TYPE ModelType() const { return GetModelType(Model); }
  bool UseContinuousData() const { return ModelType() != MODEL_TYPE_DISCRETE; }
  int NoOfRates() const { return static_cast<int>(RateName.size()); }
};

// The free or constant rate at the end of a rate's chain of restrictions.
int FindRatePos(const OPTIONS& Opt, int Rate);

// The rates of a discrete model that are left to estimate.
int NoOfFreeRates(const OPTIONS& Opt);

// The free parameters of a discrete model: those rates and, under maximum likelihood, the covarion
// switch rate, kappa and the gamma shape, which a chain moves separately.
int FindNoOfRates(const OPTIONS& Opt);

}  // namespace cladovex
