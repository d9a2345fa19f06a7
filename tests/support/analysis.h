// An analysis inside the test's own process, for looking at its records.
#pragma once

#include <string>
#include <vector>

#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"
#include "support/harness.h"

namespace cladovex {

// Trees and data as LoadFixture takes them. There is one data line per taxon.
struct SAMPLE {
  std::vector<std::string> TreeStrings;
  std::string Data;

  int NoOfTaxa() const;
};

// Checked and prepared, with a first state, in a working directory of its own. Commands are parted
// by ";" and follow `seed 7`; the test fails if one of them prints anything.
struct PREPARED {
  PREPARED(MODEL Model, ANALYSIS Analysis, const SAMPLE& Sample, const std::string& Commands = "");

  double Lh();

  SCRATCH Scratch;
  TREES Trees;
  OPTIONS Opt;
  RATES Rates;
};

}  // namespace cladovex
