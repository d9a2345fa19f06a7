// The summary of a maximum-likelihood run: means and variances over the trees.
#pragma once

#include <vector>

#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

struct SUMMARYNO {
  int N = 0;
  double Sum = 0;
  double SumSq = 0;
};

// Only the discrete models have rates and states to summarise.
struct SUMMARY {
  SUMMARYNO Lh;
  std::vector<SUMMARYNO> RateSums;   // of the first two rates
  std::vector<SUMMARYNO> StateSums;  // of the root's shares at the first site
};

SUMMARY CreatSummary(const OPTIONS& Opt, const TREES& Trees);

// Follows an evaluation of Rates. A tree without a possible likelihood is left out.
void UpDataSummary(SUMMARY& Summary, const OPTIONS& Opt, const TREES& Trees, const RATES& Rates);

// Writes the file beside the data file.
void PrintSummary(const SUMMARY& Summary, const OPTIONS& Opt);

}  // namespace cladovex
