/*
 * Runs the built program through the shell and reads its result tables. RunCladovex feeds the
 * script from the file "typed" and collects the output in "said", both in the current directory,
 * so tests need a folder of their own. Analyse chains the steps: it completes the script, runs it,
 * expects status 0 and parses the log into RESULTS, whose columns are then fetched by name.
 */
#include "support/program.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "foundation/format.h"
#include "support/fixtures.h"

namespace cladovex {

OUTCOME RunCladovex(const std::string& Arguments, const std::string& Script) {
  std::string Typed;
  // Leading blanks are dropped, so "1; run" types "run". For a blank line the search gives npos,
  // which min turns into the line's size, as substr would throw beyond it.
  for (const std::string& Line : MakeArgvChar(Script, ';'))
    Typed += Line.substr(std::min(Line.find_first_not_of(' '), Line.size())) + '\n';
  WriteText("typed", Typed);
  // A sanitizer's report must not pass for one of the program's own refusals.
  const std::string Command =
      Format("ASAN_OPTIONS=exitcode=99 UBSAN_OPTIONS=exitcode=99 '%s' %s <typed >said 2>&1",
             CLADOVEX_PROGRAM, Arguments.c_str());
  const int Ended = std::system(Command.c_str());
  // A status of -1 means that the shell did not exit normally.
  return {WIFEXITED(Ended) ? WEXITSTATUS(Ended) : -1, ReadText("said")};
}

OUTCOME RunCladovex(const SAMPLE& Sample, const std::string& Script) {
  WriteText("trees", TreeFileText(Sample.NoOfTaxa(), Sample.TreeStrings));
  WriteText("data", Sample.Data);
  return RunCladovex("trees data", Script);
}

RESULTS::RESULTS(const std::string& Text, const std::string& First) {
  for (const std::string& Line : MakeArgvChar(Text, '\n')) {
    // Lines before the header are skipped. A row of the wrong width fails the test but is still
    // kept.
    if (!Header.empty()) {
      Lines.push_back(MakeArgvChar(Line, '\t'));
      EXPECT_EQ(Lines.back().size(), Header.size()) << Line;
    } else if (Line.starts_with(First)) {
      Header = MakeArgvChar(Line, '\t');
    }
  }
  EXPECT_FALSE(Header.empty()) << "no line starts with " << First;
}

WORDS RESULTS::Texts(const std::string& Column) const {
  // An unknown column gives a position past the header, and at() then throws on a row of full
  // width.
  const size_t Position = std::ranges::find(Header, Column) - Header.begin();
  WORDS Cells;
  for (const WORDS& Line : Lines) Cells.push_back(Line.at(Position));
  return Cells;
}

std::vector<double> RESULTS::Values(const std::string& Column) const {
  std::vector<double> Numbers;
  for (const std::string& Cell : Texts(Column)) Numbers.push_back(ParseDouble(Cell).value());
  return Numbers;
}

double RESULTS::Mean(const std::string& Column) const {
  const std::vector<double> Numbers = Values(Column);
  // A table without rows gives 0 / 0, which is NaN.
  return std::accumulate(Numbers.begin(), Numbers.end(), 0.0) / static_cast<double>(Numbers.size());
}

RESULTS ReadLog(const std::string& FileName) {
  const std::string Text = ReadText(FileName);
  // The leading line break and the tab make sure that a header is found, not the word within other
  // output.
  return {Text, Text.find("\nIteration\t") == std::string::npos ? "Tree No\t" : "Iteration\t"};
}

RESULTS Analyse(const SAMPLE& Sample, const std::string& Script) {
  WORDS Lines = MakeArgvChar(Script, ';', 3);
  // A script of just the two menu choices, such as "1;1", gets an empty third part, so Lines[2]
  // exists.
  Lines.resize(3);
  const OUTCOME Outcome =
      RunCladovex(Sample, Lines[0] + ";" + Lines[1] + ";seed 7;" + Lines[2] + ";run");
  EXPECT_EQ(Outcome.Status, 0) << Script << '\n' << Outcome.Said;
  return ReadLog();
}

}  // namespace cladovex
