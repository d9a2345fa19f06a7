// One evaluation of each family's likelihood, by the number of taxa and of cores, and whole fits.

#include <benchmark/benchmark.h>

#include "foundation/format.h"
#include "inference/ml/ml.h"
#include "support/analysis.h"
#include "support/simulate.h"

namespace cladovex {
namespace {

// With ChangeLambda nothing cached can serve the next evaluation.
void Evaluate(benchmark::State& State, MODEL Model, int Sites, const char* Symbols,
              const char* Commands, bool ChangeLambda = false) {
  // The order is that of each pair given to Args in Sizes: taxa first, then cores.
  const auto Taxa = static_cast<int>(State.range(0)), Cores = static_cast<int>(State.range(1));
  // Built before the loop, so that drawing the sample and preparing the run are left out of the
  // time.
  PREPARED Run(Model, ANALYSIS_MCMC, RandomSample(Taxa, Sites, Symbols),
               Format("cores %d; %s", Cores, Commands));
  for ([[maybe_unused]] auto Round : State) {
    // The draw comes from the run's own stream and is timed with the evaluation.
    if (ChangeLambda) Run.Rates.Lambda = RandDouble(Run.Rates.RS);
    if (Run.Lh() == Impossible) State.SkipWithError("impossible likelihood");
  }
}

// The first two cases differ only in taxa and the last two only in cores, so each neighbouring
// pair isolates one effect.
void Sizes(benchmark::internal::Benchmark* Case, int Small, int Large) {
  Case->ArgNames({"taxa", "cores"})->Args({Small, 1})->Args({Large, 1})->Args({Large, 8});
  // Elapsed time is measured because the CPU time of the main thread would miss work done on other
  // threads.
  Case->UseRealTime()->Unit(benchmark::kMicrosecond);
}

void ToThousands(benchmark::internal::Benchmark* Case) { Sizes(Case, 100, 5000); }
void ToHundreds(benchmark::internal::Benchmark* Case) { Sizes(Case, 50, 500); }

BENCHMARK_CAPTURE(Evaluate, PruningPair, MODEL_DISC_DEP, 2, "01", "")->Apply(ToThousands);
// With 100 sites in place of 2, each evaluation has more to do, so the trees are smaller.
BENCHMARK_CAPTURE(Evaluate, PruningSites, MODEL_MULTISTATE, 100, "acgt", "gamma 4")
    ->Apply(ToHundreds);
BENCHMARK_CAPTURE(Evaluate, LeastSquares, MODEL_CON_RANDWALK, 2, "", "")->Apply(ToThousands);
// Differs from the case above in its command and in changing Lambda each round, so the two show
// what reuse between evaluations saves.
BENCHMARK_CAPTURE(Evaluate, LeastSquaresNewV, MODEL_CON_RANDWALK, 2, "", "lambda", true)
    ->Apply(ToThousands);
BENCHMARK_CAPTURE(Evaluate, Contrasts, MODEL_CONTRAST, 2, "", "lambda", true)->Apply(ToThousands);

// A search of several transforms, whose maxima often lie at their bounds.
void FitTransforms(benchmark::State& State, MODEL Model, const char* Commands) {
  const auto Taxa = static_cast<int>(State.range(0));
  // Cores are fixed at 1 here, so Fits passes a single argument, the number of taxa.
  PREPARED Run(Model, ANALYSIS_ML, RandomSample(Taxa, 2, ""), Format("cores 1; %s", Commands));
  for ([[maybe_unused]] auto Round : State)
    if (MLTree(Run.Opt, Run.Trees, Run.Rates) == Impossible)
      State.SkipWithError("impossible likelihood");
}

void Fits(benchmark::internal::Benchmark* Case) {
  Case->ArgNames({"taxa"})->Arg(100)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(FitTransforms, KappaLambda, MODEL_CON_RANDWALK, "kappa; lambda")->Apply(Fits);
BENCHMARK_CAPTURE(FitTransforms, Contrasts, MODEL_CONTRAST, "kappa; delta; ou")->Apply(Fits);

}  // namespace
}  // namespace cladovex
