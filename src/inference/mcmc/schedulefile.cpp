/*
 * Builds the schedule file in two steps: one call writes the frequencies and the column titles,
 * and each later call writes a line through closures that read the live schedule.
 */
#include "inference/mcmc/schedulefile.h"

#include "foundation/format.h"

namespace cladovex {

// The columns keep references into Schedule and its Tuners, so it must outlive the result at the
// same address, and Tuners must not be resized.
SCHEDULEFILE PrintShedHeadder(const std::string& LogFN, const SCHEDULE& Schedule) {
  SCHEDULEFILE Output = {OpenWrite(LogFN + ScheduleSuffix), {}};
  auto& [File, Table] = Output;
  for (int Kind = 0; Kind < NoOfOpts; Kind++) {
    if (Schedule.Freq[Kind] == 0) continue;
    const char* Name = ProposalName(static_cast<PROPOSAL>(Kind));
    File.Print("%s\t%2.2f\n", Name, Schedule.Freq[Kind] * 100);
    Table.Add(CELLS{Format("%s Tried", Name), "% Accepted"}, [&Seen = Schedule.RecentByKind[Kind]] {
      // A kind not yet tried would divide 0 by 0.
      return Seen.Tried == 0 ? CELLS{"0.0", "0"}
                             : CELLS{IntCell(Seen.Tried), RealCell(Seen.Rate())};
    });
  }
  for (const TUNER& Tuner : Schedule.Tuners) {
    Table.Add(Tuner.DevName, [&] { return RealCell(*Tuner.Step); });
    Table.Add(Tuner.AccName, [&] { return RatioCell(Tuner.Recent.Rate()); });
  }
  Table.Add("Sample Ave Acceptance", [&] { return RatioCell(Schedule.Recent.Rate()); });
  Table.Add("Total Ave Acceptance", [&] { return RatioCell(Schedule.Total.Rate()); });
  File.Write(Table.Header());
  File.Flush();
  return Output;
}

void PrintShed(SCHEDULEFILE& Output) {
  Output.File.Write(Output.Table.Line());
  Output.File.Flush();
}

}  // namespace cladovex
