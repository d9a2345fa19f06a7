/*
 * Picks the columns for the kind of data, and writes the table's header and lines.
 */
#include "inference/results/results.h"

#include "inference/results/columns.h"
#include "input/listing.h"

namespace cladovex {

void AddRatesColumns(TABLE& Table, const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  if (Opt.UseContinuousData())
    AddContinuousColumns(Table, Opt, Trees, Rates);
  else
    AddDiscreteColumns(Table, Opt, Trees, Rates);
}

void PrintPreamble(OUTFILE& Out, const OPTIONS& Opt, const TABLE& Table) {
  PrintOptions(Out, Opt);
  PrintRatesHeadder(Out, Table);
}

void PrintRatesHeadder(OUTFILE& Out, const TABLE& Table) {
  Out.Write(Table.Header());
  Out.Flush();
}

void PrintRates(OUTFILE& Log, const TABLE& Table) {
  // The line is made once for both outputs. Making it runs every column's function, some of which
  // compute a fit, and both outputs are sure to get the same text.
  const std::string Line = Table.Line();
  for (OUTFILE* Out : {&Log, &StdOut()}) {
    Out->Write(Line);
    Out->Flush();
  }
}

void ShowTimeSec(double Seconds) { StdOut().Print("Sec:\t%f\n", Seconds); }

}  // namespace cladovex
