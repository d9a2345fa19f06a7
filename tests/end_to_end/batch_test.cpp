/*
 * Runs whole batches through the program and checks their logs, messages and exit statuses. The
 * fixture writes the tree and data files into a scratch directory. A test then writes a batch
 * file, whose lines hold a tree file, a data file and a script with tabs between them, runs it,
 * and reads back the logs, which are named by line number. One test also runs its jobs singly
 * first, to have something to compare the batch with.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "foundation/format.h"
#include "support/fixtures.h"
#include "support/program.h"
#include "support/simulate.h"

namespace cladovex {
namespace {

using testing::HasSubstr;

constexpr int NoOfTaxa = 8;

class Batch : public testing::Test {
 protected:
  Batch() {
    const SAMPLE Pairs = RandomSample(NoOfTaxa, 2, "01", 2);
    WriteText("sample", TreeFileText(NoOfTaxa, Pairs.TreeStrings));
    WriteText("tree", TreeFileText(NoOfTaxa, {Pairs.TreeStrings.front()}));
    WriteText("pairs", Pairs.Data);
    WriteText("states", RandomSample(NoOfTaxa, 2, "abc?").Data);
    const std::string Numbers = RandomSample(NoOfTaxa, 2, "").Data;
    WriteText("numbers", Numbers);
    // Puts a new row for A, with its first value unknown, before everything from the first 'B' on,
    // so the other taxa keep their numbers.
    WriteText("unknown", "A ? 0.5\n" + Numbers.substr(Numbers.find('B')));
  }

  // Lines are counted from 0, blank and unreadable ones included: the second line of a batch logs
  // to CXBatchLog-000001.txt.
  static std::string LogName(int LineNo) { return Format("CXBatchLog-%06d.txt", LineNo); }

  SCRATCH Scratch;
};

// Variable rates and estimated values draw from the one generator that all jobs share. Under the
// sanitizers, a leak changes the status.
TEST_F(Batch, ASeededJobGivesWhatItGivesAlone) {
  struct JOB {
    const char* Trees;
    const char* Data;
    bool Chain;
    int Model;
    const char* Commands;
  };
  // The order matters: the job with savemodels writes the file that the one after it loads, both
  // alone and in the batch. Variable rates come early and again at the end, where anything that
  // the jobs between left behind would show.
  constexpr auto JOBS = std::to_array<JOB>({
      {"sample", "states", false, 1, "restrictall qab;gamma 2;addmrca N A B;summary"},
      {"tree", "numbers", true, 7, "varrates;lambda;schedule"},
      {"sample", "unknown", true, 4, "kappa;addmrca N A B"},
      {"sample", "states", true, 1, "revjumphp exp 0 30;stones 3 10;cores 1"},
      {"tree", "pairs", false, 2, "mltries 1;fossil F 0 A B"},
      {"sample", "pairs", true, 3, "covarion;priorall gamma 2 2;equaltrees 20"},
      {"sample", "numbers", false, 5, "delta;lambda;mltries 1"},
      {"tree", "unknown", true, 6, "mcmcmlstart;savemodels models"},
      {"tree", "unknown", true, 6, "loadmodels models"},
      {"sample", "numbers", true, 8, "ou;addnode N A B"},
      {"sample", "numbers", false, 9, "kappa;excludetaxa C"},
      {"tree", "pairs", true, 10, "priorall exp 1"},
      {"tree", "pairs", true, 11, "restrictall q12"},
      {"tree", "numbers", true, 7, "varrates"},
  });

  std::string Lines;
  std::vector<RESULTS> Alone;
  for (const JOB& Job : JOBS) {
    // The seed is the job's place in the list, as Alone grows by one a job. The third script
    // begins "4;2;seed 2;iterations 200;burnin 0;sample 50;kappa".
    const std::string Script =
        Format("%d;%d;seed %zu;%s%s", Job.Model, Job.Chain ? 2 : 1, Alone.size(),
               Job.Chain ? "iterations 200;burnin 0;sample 50;" : "", Job.Commands);
    Lines += Format("%s\t%s\t%s\n", Job.Trees, Job.Data, Script.c_str());
    // Only the single run needs a log name and the final run command. Every job uses the same
    // name, so its log is read before the next one starts.
    const OUTCOME Outcome =
        RunCladovex(Format("%s %s", Job.Trees, Job.Data), Script + ";logfile alone;run");
    ASSERT_EQ(Outcome.Status, 0) << Script << '\n' << Outcome.Said;
    Alone.push_back(ReadLog("alone"));
    // Two empty logs would compare equal below and prove nothing.
    ASSERT_FALSE(Alone.back().Lines.empty()) << Script;
  }

  const OUTCOME Outcome = RunCladovex(WriteText("batch", Lines));
  ASSERT_EQ(Outcome.Status, 0) << Outcome.Said;
  for (int No = 0; No < std::ssize(JOBS); No++) {
    const RESULTS InBatch = ReadLog(LogName(No));
    EXPECT_EQ(InBatch.Header, Alone[No].Header) << JOBS[No].Commands;
    EXPECT_EQ(InBatch.Lines, Alone[No].Lines) << JOBS[No].Commands;
  }
}

// A line with too few tabs is reported and passed over, but one whose script lacks the analysis
// number ends the batch.
TEST_F(Batch, SkipsALineWithoutTwoTabsAndStopsAtOneWithoutItsChoices) {
  const OUTCOME Outcome = RunCladovex(WriteText("batch",
                                                "tree numbers\t7;1\n"
                                                "tree\tnumbers\t7;1\n"
                                                "tree\tnumbers\t7\n"
                                                "tree\tnumbers\t7;1\n"));
  EXPECT_EQ(Outcome.Status, 1);
  EXPECT_THAT(Outcome.Said, HasSubstr("Error Passing Line tree numbers\t7;1\n"));
  EXPECT_THAT(Outcome.Said,
              testing::EndsWith("Batch line 2 needs a model number and an analysis number.\n"));
  EXPECT_EQ(ReadLog(LogName(1)).Lines.size(), 1U);
  for (const int No : {0, 2, 3}) EXPECT_FALSE(std::filesystem::exists(LogName(No))) << No;
}

// A job's log is made only once the run is known to read no file of that name.
TEST_F(Batch, NoJobWritesOverTheModelsThatALaterCommandLoads) {
  const std::string Save =
      "tree\tnumbers\t7;2;seed 1;iterations 200;burnin 0;sample 50;savemodels m.bin\n";
  ASSERT_EQ(RunCladovex(WriteText("batch", Save)).Status, 0);
  const std::string Models = ReadText("m.bin");
  // The second batch opens with the same saving job under the same seed, so m.bin should hold the
  // same bytes whether or not that job has written it again. Its second job names m.bin both as
  // its log and as the models to load.
  const OUTCOME Outcome =
      RunCladovex(WriteText("batch", Save + "tree\tnumbers\t7;2;logfile m.bin;loadmodels m.bin\n"));
  EXPECT_EQ(Outcome.Status, 1);
  EXPECT_THAT(Outcome.Said, testing::EndsWith("Could not open file m.bin for writting, as it "
                                              "holds the models to load\n"));
  EXPECT_EQ(ReadText("m.bin"), Models);
}

// "1x" begins with a valid analysis number, so reading only the leading digits would run the job
// instead of refusing it.
TEST_F(Batch, ReadsTheChoicesWhole) {
  const OUTCOME Outcome = RunCladovex(WriteText("batch", "tree\tnumbers\t7;1x\n"));
  EXPECT_EQ(Outcome.Status, 1);
  EXPECT_THAT(Outcome.Said, testing::EndsWith("Unknown analysis type 1x\n"));
  EXPECT_FALSE(std::filesystem::exists(LogName(0)));
}

// One job reaches the batch file through its log, by another spelling of the path, and the other
// through its saved trees. Both are refused, yet the status stays 0.
TEST_F(Batch, NoJobWritesOverTheBatchFile) {
  const std::string Lines =
      "tree\tnumbers\t7;1;logfile ./batch\ntree\tnumbers\t7;1;savetrees batch\n";
  const OUTCOME Outcome = RunCladovex(WriteText("batch", Lines));
  EXPECT_EQ(Outcome.Status, 0);
  EXPECT_THAT(Outcome.Said,
              HasSubstr("Could not open file ./batch for writting, as it holds the batch\n"));
  EXPECT_THAT(Outcome.Said,
              HasSubstr("Could not open file batch for writting, as it holds the batch\n"));
  EXPECT_EQ(ReadText("batch"), Lines);
  // The first job still ran, with its log under the usual name in place of the refused one.
  EXPECT_EQ(ReadLog(LogName(0)).Lines.size(), 1U);
}

TEST_F(Batch, RunsTheLinesItCanReadAndThenFailsForTheOthers) {
  const std::string Good = "tree\tnumbers\t7;1\n";
  const OUTCOME Outcome = RunCladovex(WriteText("batch", "tree numbers 7;1\n" + Good + " \t\n"));
  EXPECT_EQ(Outcome.Status, 1);
  EXPECT_THAT(Outcome.Said, HasSubstr("Error Passing Line tree numbers 7;1\n"));
  // One and not two: the last line holds only a space and a tab, and counts as blank.
  EXPECT_THAT(Outcome.Said, testing::EndsWith("Could not read 1 of the batch's lines.\n"));
  EXPECT_EQ(ReadLog(LogName(1)).Lines.size(), 1U);

  // Blank lines, the last one included, are no jobs that failed, even with the tabs of a row left
  // empty in a spreadsheet.
  EXPECT_EQ(RunCladovex(WriteText("batch", "\n" + Good + " \t\n\t\t\n" + Good + "\n")).Status, 0);
  // The blank lines take numbers 0, 2 and 3, so the second good line is number 4.
  EXPECT_EQ(ReadLog(LogName(4)).Lines.size(), 1U);
}

}  // namespace
}  // namespace cladovex
