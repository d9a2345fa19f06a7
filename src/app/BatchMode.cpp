/*
 * Runs the jobs of a tab-separated file one after another, each with its own trees, data and
 * options. BatchRun splits a line into a JOB, and BatchRunLine loads, checks, configures and runs
 * it before the next line is looked at. A line that cannot be split is reported and passed over,
 * and the error for such lines comes only after the last job. An error thrown inside a job is not
 * caught here, so it ends the batch at once.
 */
#include "app/BatchMode.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <span>

#include "app/initialise.h"
#include "foundation/errors.h"
#include "foundation/format.h"
#include "foundation/genlib.h"
#include "foundation/textfile.h"
#include "input/commands/commands.h"
#include "input/data.h"
#include "input/listing.h"
#include "input/menus.h"
#include "input/options.h"
#include "input/trees.h"

namespace cladovex {
namespace {

struct JOB {
  std::string TreeFN;
  std::string DataFN;
  WORDS Fields;
};

bool IsBlank(const std::string& Line) {
  // The character is taken as unsigned because isspace is undefined for negative values other than
  // EOF. An empty line counts as blank.
  return std::ranges::all_of(Line, [](unsigned char Char) { return std::isspace(Char) != 0; });
}

std::optional<JOB> PassBatchLine(const std::string& Line) {
  if (CountChar(Line, '\t') < 2) return std::nullopt;
  // For "t.nex", tab, "d.txt", tab, "1;2", First is 5 and Second is 11, which gives the two names
  // and leaves "1;2". Later tabs stay within the commands.
  const size_t First = Line.find('\t'), Second = Line.find('\t', First + 1);
  return JOB{Line.substr(0, First), Line.substr(First + 1, Second - First - 1),
             MakeArgvChar(Line.substr(Second + 1), ';')};
}

MODEL GetBatchModel(const TREES& Trees, const std::string& Field) {
  if (!IsValidInt(Field)) throw Fatal("%s is not a valid model number\n", Field.c_str());
  const MODEL Model = IntToModel(ParseInt(Field).value_or(0));
  if (!ValidModelChoice(Trees, Model)) throw Fatal("%s is not a valid model\n", Field.c_str());
  return Model;
}

ANALYSIS GetBatchAnalsis(const std::string& Field) {
  // Text that is no number becomes 0, which the next test rejects with the same message as a wrong
  // number.
  const int Choice = ParseInt(Field).value_or(0);
  if (Choice != 1 && Choice != 2) throw Fatal("Unknown analysis type %s\n", Field.c_str());
  return Choice == 1 ? ANALYSIS_ML : ANALYSIS_MCMC;
}

void BatchRunLine(const std::string& FileName, int LineNo, const JOB& Job) {
  // This guards the two fields read below and the subspan, which is empty when there are no
  // further commands.
  if (Job.Fields.size() < 2)
    throw Fatal("Batch line %d needs a model number and an analysis number.\n", LineNo);
  TREES Trees = LoadTrees(Job.TreeFN);
  LoadData(Job.DataFN, Trees);
  const MODEL Model = GetBatchModel(Trees, Job.Fields[0]);
  const ANALYSIS Analysis = GetBatchAnalsis(Job.Fields[1]);
  const INPUTFILE OtherReads[] = {{Job.TreeFN, "trees"}, {FileName, "batch"}};
  CheckDataWithModel(Job.DataFN, Trees, Model, OtherReads);

  OPTIONS Opt = CreatOptions(Model, Analysis, Job.TreeFN, Job.DataFN, Trees);
  // LineNo counts from 0 and includes skipped lines, so the thirteenth line logs to
  // CXBatchLog-000012.txt.
  Opt.LogFN = Format("CXBatchLog-%06d.txt", LineNo);
  Opt.BatchFN = FileName;
  GetOptionsArry(Opt, std::span(Job.Fields).subspan(2));
  PrintOptions(StdOut(), Opt);
  RunAnalysis(Opt, Trees);
}

}  // namespace

void BatchRun(const std::string& FileName) {
  const TEXTFILE File = LoadTextFile(FileName, /*RemoveComments=*/false);
  int NoOfUnread = 0;
  for (int LineNo = 0; LineNo < File.NoOfLines(); LineNo++) {
    const std::string Line(File.Data[LineNo]);
    // A row left empty in a spreadsheet keeps its tabs, and is no job either.
    const std::optional<JOB> Job = IsBlank(Line) ? std::nullopt : PassBatchLine(Line);
    // Blank lines are reported too, but only the others are counted towards the final error.
    if (!Job) {
      std::printf("Error Passing Line %s\n", Line.c_str());
      if (!IsBlank(Line)) NoOfUnread++;
      continue;
    }
    std::printf("\n\n\n\n\nBatch Command:\t%d\t%s\n", LineNo, Line.c_str());
    StdOut().Flush();
    BatchRunLine(FileName, LineNo, *Job);
  }
  // Copied from a web page, the tabs of a line become spaces: its job must not pass unnoticed.
  if (NoOfUnread > 0) throw Fatal("Could not read %d of the batch's lines.\n", NoOfUnread);
}

}  // namespace cladovex
