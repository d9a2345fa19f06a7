// Whatever the options, a run gives tables of numbers or is refused with a message.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <optional>

#include "support/mix.h"
#include "support/program.h"

namespace cladovex {
namespace {

using testing::ContainsRegex;
using testing::Not;

// Also the seed range of a model's mixes: No runs from 0 to 19, and a failure is traced by its
// script, trees and data.
constexpr int MixesPerModel = 20;

bool Holds(const std::string& Text, const char* Part) {
  return Text.find(Part) != std::string::npos;
}

// The first rule that fits decides. The logarithm of a discrete likelihood cannot exceed 0, but a
// continuous one is a density and may, so it falls through to the last line, which asks only for a
// finite number.
RANGE RangeOf(const std::string& Column, MODEL Model) {
  constexpr double Largest = std::numeric_limits<double>::max();
  const bool IsLh = Column == "Lh" || Column == "Harmonic Mean" || Column.ends_with("MLh");
  if (IsLh && GetModelType(Model) == MODEL_TYPE_DISCRETE) return {-Largest, 0};
  if (Holds(Column, "P(") || Holds(Column, "Acc") || Column == "R^2") return {0, 1};
  if (Column.starts_with("R Trait")) return {-1, 1};
  if (Column.starts_with("Sigma^2") || Column.starts_with("SS")) return {0, Largest};
  return {-Largest, Largest};
}

// A tree may lack the node X, and data without spread have no measures of fit.
bool MayLackValue(const std::string& Column) {
  return testing::Value(Column, ContainsRegex("^(X |s\\.e\\.|R\\^2|SSE|Error Ratio)|^[MN] .*Lh$"));
}

void CheckCell(const std::string& Column, const std::string& Cell, MODEL Model) {
  if (Column == "Model string" || Column == "Dep / InDep" || Column == "Map") return;
  if (Cell == "--" && MayLackValue(Column)) return;
  if (Cell == "nan" && Holds(Column, "Acc")) return;  // nothing was tried in the period
  const std::optional<double> Value = ParseDouble(Cell);
  // Impossible marks a missing likelihood and is refused by itself, without relying on the
  // column's range to leave it out.
  EXPECT_TRUE(Value && *Value != Impossible && RangeOf(Column, Model).Holds(*Value))
      << Column << " is " << Cell;
}

// Returns the number of lines with a likelihood. Only a search may end on a tree without one.
int CheckTable(const RESULTS& Table, MODEL Model) {
  int Checked = 0;
  for (const WORDS& Line : Table.Lines) {
    // A table that starts with Tree No comes from a search and has its likelihood second. In a
    // chain's table the same value goes on to CheckCell and fails. A cell that is no number is not
    // skipped either.
    if (Table.Header[0] == "Tree No" && ParseDouble(Line.at(1)) == Impossible) continue;
    // A line with more cells than the header makes at() throw.
    for (size_t No = 0; No < Line.size(); No++) CheckCell(Table.Header.at(No), Line[No], Model);
    Checked++;
  }
  return Checked;
}

std::optional<std::string> SideFile(const char* Name) {
  return std::filesystem::exists(Name) ? std::optional(ReadText(Name)) : std::nullopt;
}

void CheckSideFiles(MODEL Model) {
  if (const auto Text = SideFile("data.log.txt.Schedule.txt")) {
    // The weights of the schedule come before its table, so this steps back from a column title to
    // the start of its line.
    const size_t Header = Text->rfind('\n', Text->find("Total Ave")) + 1;
    CheckTable(RESULTS(Text->substr(Header), ""), Model);
  }
  if (const auto Text = SideFile("data.log.txt.Stones.txt")) {
    // The pattern admits only digits and dots after the sign, so nan or inf fails.
    EXPECT_THAT(*Text, ContainsRegex("\nLog marginal likelihood:\t-?[0-9.]+\n$"));
    CheckTable(RESULTS(Text->substr(0, Text->find("Log marginal")), "Stone No"), Model);
  }
  if (const auto Text = SideFile("data.sum.txt")) {
    EXPECT_EQ(RESULTS(*Text, "Tree File").Lines.size(), 1U);
  }
  // A file that the run did not write counts as empty text and passes.
  for (const char* Name : {"saved", "data.KT.trees", "data.KT.txt"})
    EXPECT_THAT(SideFile(Name).value_or(""), Not(ContainsRegex("nan|inf"))) << Name;
}

// Whether the run gave results.
bool CheckRun(const SAMPLE& Sample, const std::string& Script, MODEL Model) {
  SCOPED_TRACE(Script + '\n' + testing::PrintToString(Sample.TreeStrings) + '\n' + Sample.Data);
  const OUTCOME Outcome = RunCladovex(Sample, Script + ";run");
  // A refusal is a valid outcome, but only with status 1 and a last line holding at least two
  // words. Any other failing status is an error.
  if (Outcome.Status != 0) {
    EXPECT_EQ(Outcome.Status, 1) << Outcome.Said;
    EXPECT_THAT(Outcome.Said, ContainsRegex("[a-z]+ [a-z]+[^\n]*\n$"));
    return false;
  }
  CheckSideFiles(Model);
  return CheckTable(ReadLog(), Model) > 0;
}

class Mixes : public testing::TestWithParam<int> {};

TEST_P(Mixes, GiveNumbersOrARefusal) {
  // Parameters count from 1 and MODEL from 0, so the test named 1 runs the model of value 0.
  const auto Model = static_cast<MODEL>(GetParam() - 1);
  int WithResults = 0;
  for (int No = 0; No < MixesPerModel; No++) {
    // Made anew for each mix, because SideFile goes by a file's presence and one left by an
    // earlier mix would be taken for this run's.
    const SCRATCH Scratch;
    const MIX Mix = RandomMix(Model, No);
    WriteText("vardata", Mix.VarData);
    WriteText("errors", Mix.Errors);
    if (!CheckRun(Mix.Sample, Mix.Script, Model)) continue;
    WithResults++;
    // When the mix saved its models, a second run in the same place loads them. Its checks count,
    // but not towards WithResults.
    if (SideFile("models"))
      CheckRun(Mix.Sample, Mix.Script + ";savemodels;loadmodels models", Model);
  }
  // At least 11 of the 20 mixes must give results, or a program that refused everything would
  // pass.
  EXPECT_GT(WithResults, MixesPerModel / 2);
}

INSTANTIATE_TEST_SUITE_P(ByModel, Mixes, testing::Range<int>(1, MODELNAMES.size() + 1),
                         testing::PrintToStringParamName());

}  // namespace
}  // namespace cladovex
