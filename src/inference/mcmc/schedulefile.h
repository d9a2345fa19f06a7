// The schedule file: the frequencies of the proposals, then a line per sample with their acceptance
// and their tuned steps.
#pragma once

#include <string>

#include "foundation/outfile.h"
#include "inference/mcmc/schedule.h"
#include "inference/results/table.h"

namespace cladovex {

struct SCHEDULEFILE {
  OUTFILE File;
  TABLE Table;  // refers to the schedule
};

SCHEDULEFILE PrintShedHeadder(const std::string& LogFN, const SCHEDULE& Schedule);
void PrintShed(SCHEDULEFILE& Output);

}  // namespace cladovex
