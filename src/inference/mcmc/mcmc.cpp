/*
 * Runs one chain and writes its samples to the log and to whichever side files the options ask
 * for. The constructor builds the table of results, whose columns read the chain's current state
 * whenever a row is printed. Run opens the outputs, finds a valid start, and hands over to
 * RunChain, once or once for each tree. RunChain steps the chain, samples it, retunes the
 * proposals and feeds the stepping stones, in that order.
 */
#include "inference/mcmc/mcmc.h"

#include <optional>
#include <string>

#include "foundation/logmean.h"
#include "foundation/threaded.h"
#include "inference/mcmc/chain.h"
#include "inference/mcmc/ktfiles.h"
#include "inference/mcmc/priors.h"
#include "inference/mcmc/schedulefile.h"
#include "inference/mcmc/stones.h"
#include "inference/modelfile.h"
#include "inference/results/results.h"
#include "likelihood/likelihood.h"

namespace cladovex {
namespace {

CELLS RJPriorNames(PRIOR_DIST Dist) {
  if (Dist == DIST_UNIFORM) return {"RJ Prior Min", "RJ Prior Max"};
  if (Dist == DIST_EXP) return {"RJ Prior Mean"};
  if (Dist == DIST_GAMMA) return {"RJ Alpha", "RJ Beta"};
  return {"RJ Mean", "RJ-Var"};
}

CELLS RatePriorNames(PRIOR_DIST Dist, const std::string& Rate) {
  if (Dist == DIST_UNIFORM) return {Rate + "-Min", Rate + "-Max"};
  if (Dist == DIST_EXP) return {Rate + "-Mean"};
  return {Rate + "-Mean", Rate + "-Var"};
}

void AddHyperPriorColumns(TABLE& Table, const OPTIONS& Opt, const RATES& Rates) {
  const std::vector<int> Owners = RatesWithPriors(Opt);
  for (size_t No = 0; No < Rates.Priors.size(); No++) {
    if (!Rates.Priors[No].UseHP) continue;
    const PRIOR_DIST Dist = Rates.Priors[No].Dist;
    // The number of names must match the number of cells that the function returns, or the later
    // columns would shift. Owners is read only without reversible jump.
    Table.Add(Opt.UseRJMCMC ? RJPriorNames(Dist) : RatePriorNames(Dist, Opt.RateName[Owners[No]]),
              [&Rates, No] {
                // The prior is looked up again for each row. An accepted step swaps Current with
                // Proposed, so a reference kept from the start could end up pointing into the
                // proposed state.
                const PRIOR& Prior = Rates.Priors[No];
                return RealCells(std::span(Prior.DistVals).first(Prior.NoOfVals()));
              });
  }
}

class MCMCRUN {
 public:
  // The column functions capture this object's address, so it must stay where it was built.
  MCMCRUN(OPTIONS& Opt, TREES& Trees) : Opt(Opt), Trees(Trees), Chain(Opt, Trees) {
    Results.Add("Iteration", [this] { return IntCell(It); });
    Results.Add("Lh", [this] { return RealCell(Chain.Current.Lh); });
    Results.Add("Harmonic Mean", [this] { return RealCell(GetHMean()); });
    Results.Add("Tree No", [this] { return IntCell(Chain.Current.TreeNo + 1); });
    AddRatesColumns(Results, Opt, Trees, Chain.Current);
    AddHyperPriorColumns(Results, Opt, Chain.Current);
  }

  void Run() {
    if (Opt.UseKinetree) KTFiles = InitKTFiles(Opt, Trees);
    PrintPreamble(StdOut(), Opt, Results);
    PrintPreamble(*Opt.LogFile, Opt, Results);
    Chain.InitMCMC();
    // This and the next two come after InitMCMC, which throws when it finds no valid start, so a
    // run that fails there creates none of these outputs.
    if (Opt.UseSchedule) ScheduleFile = PrintShedHeadder(Opt.LogFN, Chain.Schedule);
    if (Opt.SaveModels) ModelFile = InitSaveModelFile(Opt.SaveModelsFN, Opt, Chain.Current);
    if (Opt.Stones) Stones.emplace(*Opt.Stones, Opt.LogFN);

    // The clock starts here, so the time shown leaves out the search for a start.
    const double Start = GetSeconds();
    if (Opt.UseEqualTrees)
      RunEqualTrees();
    else
      RunChain(Opt.BurnIn);
    CloseFiles();
    ShowTimeSec(GetSeconds() - Start);
  }

 private:
  // The run's burn-in on the first tree, and then a chain of the full length on each in turn.
  void RunEqualTrees() {
    for (It = 1; It <= Opt.BurnIn; It++) {
      Chain.Step(It, /*Heat=*/1);
      if (It % Opt.SamplePeriod == 0) Chain.Retune();
    }
    for (int TreeNo = 0; TreeNo < Trees.NoOfTrees(); TreeNo++) {
      // The first tree goes on from the burn-in above. MoveToTree would clear the schedule's
      // totals for nothing.
      if (TreeNo > 0) Chain.MoveToTree(TreeNo);
      RunChain(Opt.EqualTreesBI);
    }
  }

  void RunChain(int BurnIn) {
    // It starts again at 1 for each tree, so the burn-in and the stones' timetable apply to each
    // tree afresh, and iteration numbers recur in the log.
    for (It = 1;; It++) {
      Chain.Step(It, Stones ? Stones->GetStoneHeat(It) : 1);
      if (It % Opt.SamplePeriod == 0) {
        // Sampling comes before Retune, which blanks the counts that the schedule file reports.
        // With a BurnIn of 1000 and a SamplePeriod of 100, the first sample is iteration 1100.
        if (It > BurnIn && !(Stones && Stones->StonesStarted(It))) PrintMCMCSample();
        Chain.Retune();
      }
      // The test follows the sampling, so the last iteration can still be a sample. Without stones
      // only equality ends the loop, and an Itters below 1 is never met.
      if (Stones ? Stones->StoneExit(It) : It == Opt.Itters) return;
      if (Stones) Stones->StoneItter(It, Chain.Current.Lh);
    }
  }

  void PrintMCMCSample() {
    // Added before the row is printed, so that the harmonic mean on a row includes its own sample.
    InverseLh.Add(-Chain.Current.Lh);
    // The working storage may hold a rejected proposal.
    Likelihood(Opt, Trees, Chain.Current);
    PrintRates(*Opt.LogFile, Results);
    if (ScheduleFile) PrintShed(*ScheduleFile);
    if (KTFiles) PrintKTOutput(*KTFiles, Trees, Chain.Current, It);
    if (ModelFile) SaveModelFile(*ModelFile, Opt, Chain.Current);
  }

  // The harmonic mean is the inverse of the mean inverse likelihood, hence the two changes of
  // sign. Samples of -10 and -12 give about -11.43, close to the worse one.
  double GetHMean() const { return -InverseLh.Log(); }

  void CloseFiles() {
    if (Stones) Stones->Close();
    if (ScheduleFile) ScheduleFile->File.Close();
    if (KTFiles) KTFiles->KTTreeFile.Close();
    if (KTFiles) KTFiles->KTLogFile.Close();
    if (ModelFile) ModelFile->Close();
  }

  OPTIONS& Opt;
  TREES& Trees;
  CHAIN Chain;
  ITERATION It = 0;
  LOGMEAN InverseLh;  // over the samples, for their harmonic mean

  TABLE Results;
  // These stay empty unless Run finds their option set, and the sampling loop tests them instead
  // of the options.
  std::optional<STONESAMPLER> Stones;
  std::optional<SCHEDULEFILE> ScheduleFile;
  std::optional<KTFILES> KTFiles;
  std::optional<OUTFILE> ModelFile;
};

}  // namespace

void MCMC(OPTIONS& Opt, TREES& Trees) { MCMCRUN(Opt, Trees).Run(); }

}  // namespace cladovex
