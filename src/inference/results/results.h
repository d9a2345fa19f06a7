// The result table: a line per tree under maximum likelihood, a line per sample under MCMC.
#pragma once

#include "foundation/outfile.h"
#include "inference/results/table.h"
#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

// Adds the model's columns. They refer to the three records, and a line must follow an evaluation
// of Rates.
void AddRatesColumns(TABLE& Table, const OPTIONS& Opt, TREES& Trees, RATES& Rates);

// The options listing, and the table's header below it.
void PrintPreamble(OUTFILE& Out, const OPTIONS& Opt, const TABLE& Table);
void PrintRatesHeadder(OUTFILE& Out, const TABLE& Table);

// One line, to the log and to standard output. Both are flushed, so that a run that is killed loses
// no result.
void PrintRates(OUTFILE& Log, const TABLE& Table);

void ShowTimeSec(double Seconds);

}  // namespace cladovex
