/*
 * Gathers running sums over the trees of a run and prints their means and variances. CreatSummary
 * sizes the sums, UpDataSummary adds one evaluated tree, and PrintSummary turns them into a table
 * of one line. Only the count, sum and sum of squares are kept, so memory does not grow with the
 * number of trees.
 */
#include "inference/results/summary.h"

#include <algorithm>

#include "inference/results/table.h"
#include "likelihood/discrete/pruning.h"

namespace cladovex {
namespace {

void UpDataSummaryNo(SUMMARYNO& Sums, double Value) {
  Sums.N++;
  Sums.Sum += Value;
  Sums.SumSq += Value * Value;
}

// With no values this is 0 / 0, which RatioCell prints as "nan".
double GetSummaryAve(const SUMMARYNO& Sums) { return Sums.Sum / Sums.N; }

// Rounding can take the spread of equal values below 0.
double GetSummaryVar(const SUMMARYNO& Sums) {
  // The values 1, 2 and 3 have squares adding up to 14 and a sum of 6: 14 - 36 / 3 = 2, over N - 1
  // = 2, gives 1. A single value gives 0 / 0, printed as "nan".
  return std::max(Sums.SumSq - Sums.Sum * Sums.Sum / Sums.N, 0.0) / (Sums.N - 1);
}

void AddColumns(TABLE& Table, const std::string& Name, const SUMMARYNO& Sums) {
  Table.Add(Name + " - Ave", [&Sums] { return RatioCell(GetSummaryAve(Sums)); });
  Table.Add(Name + " - Var", [&Sums] { return RatioCell(GetSummaryVar(Sums)); });
}

}  // namespace

SUMMARY CreatSummary(const OPTIONS& Opt, const TREES& Trees) {
  SUMMARY Summary;
  // The vectors stay empty for continuous data, so the loops in PrintSummary add no rate or state
  // columns.
  if (Opt.UseContinuousData()) return Summary;
  Summary.RateSums.resize(2);
  Summary.StateSums.resize(Trees.Pruning.Sites.front().NoOfStates);
  return Summary;
}

void UpDataSummary(SUMMARY& Summary, const OPTIONS& Opt, const TREES& Trees, const RATES& Rates) {
  if (Rates.Lh == Impossible) return;
  UpDataSummaryNo(Summary.Lh, Rates.Lh);
  if (Opt.UseContinuousData()) return;

  // With NOSPerSite, both sums take the first rate.
  for (size_t Rate = 0; Rate < Summary.RateSums.size(); Rate++)
    UpDataSummaryNo(Summary.RateSums[Rate], Rates.FullRates[Opt.NOSPerSite ? 0 : Rate]);
  const std::vector<double> Shares = SetQuadDoubleNodeRec(Trees, /*No=*/0, /*Site=*/0);
  for (size_t State = 0; State < Shares.size(); State++)
    UpDataSummaryNo(Summary.StateSums[State], Shares[State]);
}

void PrintSummary(const SUMMARY& Summary, const OPTIONS& Opt) {
  TABLE Table;
  Table.Add("Tree File", [&] { return Opt.TreeFN; });
  Table.Add("Data File", [&] { return Opt.DataFN; });
  if (!Opt.UseContinuousData())
    Table.Add("NOS", [&] { return IntCell(std::ssize(Summary.StateSums)); });
  AddColumns(Table, "Lh", Summary.Lh);
  for (size_t Rate = 0; Rate < Summary.RateSums.size(); Rate++)
    AddColumns(Table, Opt.RateName[Rate], Summary.RateSums[Rate]);
  for (int State = 0; State < std::ssize(Summary.StateSums); State++)
    AddColumns(Table, IntCell(State), Summary.StateSums[State]);

  OUTFILE File = OpenWrite(Opt.DataFN + SummarySuffix);
  File.Write(Table.Header() + Table.Line());
  File.Close();
}

}  // namespace cladovex
