/*
 * Runs the whole program in a scratch folder and checks its exit status, what it says and the
 * files it leaves. A run given the sample Four leaves files named trees and data, so later runs in
 * the same test can name them as arguments. A script holds the menu answers and commands, parted
 * by semicolons. Each SCRATCH must come before the files of its test are written.
 */
#include "support/program.h"

#include <gmock/gmock.h>

#include <climits>
#include <filesystem>
#include <string>
#include <tuple>

#include "support/fixtures.h"

namespace cladovex {
namespace {

using testing::HasSubstr;
using testing::Not;

// B alone has state 1, so the data show two states; the same tips with all zeros are refused in a
// later test.
const SAMPLE Four = {{"((1:0.3,2:0.2):0.4,(3:0.5,4:0.1):0.2)"}, "A 0\nB 1\nC 0\nD 0\n"};

TEST(Program, SucceedsOnlyWhenItDidWhatWasAsked) {
  const SCRATCH Scratch;
  RunCladovex(Four, "");
  // One character more than PATH_MAX makes a name too long to open. The string has its own
  // variable because the cases keep just its c_str pointer, which must stay valid through the
  // loop.
  const std::string PastPathMax = "1; 1; savetrees " + std::string(PATH_MAX + 1, 'x') + "; run";
  struct CASE {
    const char* Arguments;
    const char* Script;
    int Status;
    const char* Says;
  };
  // An unknown command does not make the run fail, so that case expects 0, while a script with
  // neither run nor exit expects 1.
  for (const auto& [Arguments, Script, Status, Says] : std::vector<CASE>{
           {"", "", 0, "Press enter to leave."},
           {"trees data more", "", 1, "Press enter to leave."},
           {"absent data", "", 1, "Could not open file absent for reading"},
           {"trees data", "", 1, "Fatal error Reading model choice"},
           {"trees data", "0", 1, "Unkown model"},
           {"trees data", "1; 1; mltries 3", 1, "no analysis was run"},
           {"trees data", "1; 1; exit", 0, "> "},
           {"trees data", "1; 1; nonsense; run", 0, "Unknown command: nonsense"},
           {"trees data", "1; 1; savetrees no/folder; run", 1,
            "Could not open file no/folder for writting\n"},
           {"trees data", "1; 1; savetrees .; run", 1, "Could not open file . for writting\n"},
           {"trees data", PastPathMax.c_str(), 1, "for writting\n"}}) {
    const OUTCOME Outcome = RunCladovex(Arguments, Script);
    EXPECT_EQ(Outcome.Status, Status) << Arguments << ": " << Script;
    EXPECT_THAT(Outcome.Said,
                testing::AllOf(testing::StartsWith("Cladovex V2.0 ("), HasSubstr(Says)));
  }
}

// The refusal is written to the data file's log too, but never over a file that the run reads.
TEST(Program, RefusesDataOfOneStateWithoutWritingOverTheTreesOrTheBatch) {
  const SCRATCH Scratch;
  RunCladovex(Four, "");
  WriteText("one", "A 0\nB 0\nC 0\nD 0\n");
  const std::string Trees = ReadText("trees");
  const std::string Batch = "trees\tone\t1;1\n";
  // Two arguments name trees and data, one names a batch, so one.log.txt is first the trees and
  // then the batch. In both roles it also bears the log name that belongs to the data file one.
  for (const auto& [Arguments, Read, Holds] :
       {std::tuple{"one.log.txt one", Trees, "trees"}, {"one.log.txt", Batch, "batch"}}) {
    WriteText("one.log.txt", Read);
    const OUTCOME Outcome = RunCladovex(Arguments, "1; 1; run");
    EXPECT_EQ(Outcome.Status, 1) << Arguments;
    EXPECT_THAT(Outcome.Said,
                testing::EndsWith("There has to be more then one state in file one\n"
                                  "Could not open file one.log.txt for writting, as it holds the " +
                                  std::string(Holds) + "\n"));
    EXPECT_EQ(ReadText("one.log.txt"), Read) << Arguments;
  }
  std::filesystem::remove("one.log.txt");
  EXPECT_EQ(RunCladovex("trees one", "1; 1; run").Status, 1);
  EXPECT_EQ(ReadText("one.log.txt"), "There has to be more then one state in file one\n");

  // Through the link the log's name leads to the data file itself, a clash that comparing the
  // names alone would not show.
  std::filesystem::remove("one.log.txt");
  std::filesystem::create_symlink("one", "one.log.txt");
  const OUTCOME Outcome = RunCladovex("trees one", "1; 1; run");
  EXPECT_EQ(Outcome.Status, 1);
  EXPECT_THAT(Outcome.Said, HasSubstr("as it holds the data\n"));
  EXPECT_EQ(ReadText("one"), "A 0\nB 0\nC 0\nD 0\n");
}

TEST(Program, ListsItsOptionsBeforeTheCommandsAndAgainBeforeTheResults) {
  const SCRATCH Scratch;
  const OUTCOME Outcome =
      RunCladovex(Four, "2; 1; 1; restrict q10 q01; kappa 0.5; logfile out; Seed=11; run");
  ASSERT_EQ(Outcome.Status, 0);
  size_t From = 0;
  // Each search starts at the previous match, so the order is checked too: default log name,
  // prompt, then the new log name.
  for (const char* Text :
       {"1)\tMultiState\n", "Discrete analisis requiers two two state characters", "2)\tMCMC\n",
        "Log File Name:                   data.log.txt\n", "> ",
        "Log File Name:                   out\n", "Tree No\tLh\t", "\nSec:\t"}) {
    From = Outcome.Said.find(Text, From);
    ASSERT_NE(From, std::string::npos) << Text;
  }

  const std::string Log = ReadText("out");
  EXPECT_THAT(Outcome.Said, HasSubstr(Log));
  EXPECT_THAT(Log, HasSubstr("Seed                             11\n"));
  EXPECT_THAT(Log, HasSubstr("    q10                          q01\n"));
  EXPECT_THAT(Log, Not(HasSubstr("Kappa")));  // it has become part of the tree

  // With headers the log comes down to one row: the pattern has no letters, so neither the option
  // list nor column titles can be there.
  RunCladovex(Four, "1; 1; headers; run");
  EXPECT_THAT(ReadText("data.log.txt"), testing::MatchesRegex("1\t-[0-9.\t]*\n"));
}

TEST(Program, SavedTreesReadBackAsTheEditedTrees) {
  const SCRATCH Scratch;
  WriteText("errors", "B 0.25\n");
  const SAMPLE Traits = {Four.TreeStrings, "A 1\nB 2.5\nC 0.3\nD 4\n"};
  const double Unedited = Analyse(Traits, "4; 1").Mean("Lh");
  for (const std::string Edit : {"excludetaxa C", "makeum", "evenroot", "adderr errors"}) {
    const double Edited = Analyse(Traits, "4; 1; savetrees saved; " + Edit).Mean("Lh");
    // This shows that the edit took effect; without it, equal means after reading the saved trees
    // back would prove nothing.
    EXPECT_NE(Edited, Unedited) << Edit;
    ASSERT_EQ(RunCladovex("saved data", "4; 1; run").Status, 0);
    EXPECT_EQ(ReadLog().Mean("Lh"), Edited) << Edit;
  }
}

TEST(Program, ReportsEveryOutputFileThatIsLostToAFullDisk) {
  // /dev/full can be opened but fails writes for want of space, so this reaches errors that come
  // after a successful open.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no full device";
  const std::string Chain =
      "7; 2; iterations 9; burnin 0; sample 3; schedule; varrates; stones 2 4; savemodels models; "
      "savetrees saved; run";
  for (const std::string File :
       {"data.log.txt", "data.log.txt.Schedule.txt", "data.log.txt.Stones.txt", "data.KT.trees",
        "data.KT.txt", "models", "saved", "data.sum.txt"}) {
    const SCRATCH Scratch;
    std::filesystem::create_symlink("/dev/full", File);
    const OUTCOME Outcome =
        RunCladovex(Four, File == "data.sum.txt" ? "1; 1; summary; run" : Chain);
    EXPECT_EQ(Outcome.Status, 1) << File;
    EXPECT_THAT(Outcome.Said, HasSubstr("Could not write to file " + File + "\n"));
  }
}

}  // namespace
}  // namespace cladovex
