/*
 * Builds an analysis in steps that feed each other: trees and data are loaded, checked against the
 * model, given options and commands, preprocessed, and only then turned into a first state. Lh()
 * evaluates that state as it stands, so a test may change the rates or options between calls.
 */
#include "support/analysis.h"

#include <gtest/gtest.h>

#include "app/initialise.h"
#include "foundation/genlib.h"
#include "inference/rates.h"
#include "input/checks.h"
#include "input/commands/commands.h"
#include "input/data.h"
#include "input/options.h"
#include "likelihood/continuous/continuous.h"
#include "likelihood/likelihood.h"
#include "support/fixtures.h"

namespace cladovex {

// The last line needs its newline too, or its taxon is not counted.
int SAMPLE::NoOfTaxa() const { return CountChar(Data, '\n'); }

// Scratch is declared before Trees, so the working directory is in place when LoadFixture runs.
PREPARED::PREPARED(MODEL Model, ANALYSIS Analysis, const SAMPLE& Sample,
                   const std::string& Commands)
    : Trees(LoadFixture(Sample.NoOfTaxa(), Sample.TreeStrings, Sample.Data)) {
  CheckDataWithModel("data", Trees, Model, {});
  Opt = CreatOptions(Model, Analysis, "trees", "data", Trees);
  const WORDS Lines = MakeArgvChar("seed 7;" + Commands, ';');
  EXPECT_EQ(OutputOf([&] { GetOptionsArry(Opt, Lines); }), "") << Commands;
  OutputOf([&] {
    CheckOptions(Opt);
    PreProcess(Opt, Trees);
  });
  if (Opt.ModelType() == MODEL_TYPE_CONTINUOUS && Analysis == ANALYSIS_ML)
    for (int TreeNo = 0; TreeNo < Trees.NoOfTrees(); TreeNo++) InitContinusTree(Opt, Trees, TreeNo);
  Rates = CreatRates(Opt, Trees, Analysis);
}

double PREPARED::Lh() { return Likelihood(Opt, Trees, Rates); }

}  // namespace cladovex
