#include "input/commands/files.h"

#include <vector>

#include "foundation/errors.h"
#include "foundation/paths.h"

namespace cladovex {
namespace {

// A name switches the file on, and none switches it off.
void SetOptionalFile(bool& Use, std::string& FileName, ARGS Args, const char* Usage) {
  if (Args.size() > 1) Refuse("%s\n", Usage);
  Use = !Args.empty();
  FileName = Use ? Args[0] : "";
}

struct NAMEDFILE {
  const std::string* Name;
  const char* Holds;
  bool Written;
};

std::vector<NAMEDFILE> NamedFiles(const OPTIONS& Opt) {
  std::vector<NAMEDFILE> Files = {{&Opt.TreeFN, "trees", false},
                                  {&Opt.DataFN, "data", false},
                                  {&Opt.BatchFN, "batch", false},
                                  {&Opt.VarDataFile, "variable data", false},
                                  {&Opt.LoadModelsFN, "models to load", false},
                                  {&Opt.LogFN, "log", true},
                                  {&Opt.SaveTrees, "saved trees", true},
                                  {&Opt.SaveModelsFN, "saved models", true}};
  for (const std::string& Name : Opt.AddErrFNs) Files.push_back({&Name, "errors to add", false});
  return Files;
}

// Writing over a file that the run reads, under whatever name, would destroy it, and two outputs
// of one run in one file would each write over the other. Own is the setting being named. A file
// to read is not refused here: a refusal would drop it from the run, whose outputs would then be
// free to write over it. The final checks refuse such a run.
void RefuseTakenName(const OPTIONS& Opt, const std::string& FileName, const std::string* Own) {
  for (const auto& [Name, Holds, Written] : NamedFiles(Opt))
    if (Name != Own && !Name->empty() && SameFile(FileName, *Name))
      Refuse("Could not open file %s for writting, as it holds the %s\n", FileName.c_str(), Holds);
}

}  // namespace

void LogFile(OPTIONS& Opt, ARGS Args) {
  if (Args.size() != 1) Refuse("The LogFile command requires a file name to use a log file\n");

  RefuseTakenName(Opt, Args[0], &Opt.LogFN);
  // Tried now, while a bad name can still be corrected, but made only once the run has started: a
  // file of that name may be one that a later command gives the run to read.
  if (!CanWrite(Args[0])) Refuse("Could not open file %s for writting\n", Args[0].c_str());
  Opt.LogFN = Args[0];
}

void SetSaveTrees(OPTIONS& Opt, ARGS Args) {
  if (Args.size() != 1 && Opt.SaveTrees.empty()) Refuse("Save trees requies a file name.\n");
  if (Args.size() == 1) RefuseTakenName(Opt, Args[0], &Opt.SaveTrees);
  Opt.SaveTrees = Args.size() == 1 ? Args[0] : "";
}

void SetVarDataFile(OPTIONS& Opt, ARGS Args) {
  SetOptionalFile(Opt.UseVarData, Opt.VarDataFile, Args,
                  "VarData (VD) command take 0 or 1 parameters, 0 to turn the use of a data file "
                  "to off. 1 to specify the data file name.");
}

void SetSaveModels(OPTIONS& Opt, ARGS Args) {
  if (Args.size() == 1) RefuseTakenName(Opt, Args[0], &Opt.SaveModelsFN);
  SetOptionalFile(Opt.SaveModels, Opt.SaveModelsFN, Args,
                  "SaveModels command take zero paramiters to turn it off, or a file name to save "
                  "the models to.");
}

void SetLoadModels(OPTIONS& Opt, ARGS Args) {
  SetOptionalFile(Opt.LoadModels, Opt.LoadModelsFN, Args,
                  "LoadModels takes no parameters to turn it off, or the name of the file to load "
                  "the models from.");
}

// The commands refuse the names that they are given, but the run also writes files under names of
// its own: the log under its default name, and others named after the log or the data file. A tree
// file called as the data file's log would be lost to it.
void RefuseOutputsOverFiles(const OPTIONS& Opt) {
  struct OUTPUT {
    std::string Name;
    const char* Holds;
  };
  const bool Chain = Opt.Analysis == ANALYSIS_MCMC;
  std::vector<OUTPUT> Outputs = {{Opt.LogFN, "log"}};
  if (!Opt.SaveTrees.empty()) Outputs.push_back({Opt.SaveTrees, "saved trees"});
  if (Opt.SaveModels) Outputs.push_back({Opt.SaveModelsFN, "saved models"});
  if (Chain && Opt.UseSchedule) Outputs.push_back({Opt.LogFN + ScheduleSuffix, "schedule"});
  if (Chain && Opt.Stones) Outputs.push_back({Opt.LogFN + StonesSuffix, "stones"});
  if (Chain && Opt.UseKinetree) {
    Outputs.push_back({Opt.DataFN + KTTreesSuffix, "variable-rates trees"});
    Outputs.push_back({Opt.DataFN + KTLogSuffix, "variable-rates log"});
  }
  if (!Chain && Opt.Summary) Outputs.push_back({Opt.DataFN + SummarySuffix, "summary"});

  const auto Refuse = [](const std::string& Name, const char* Holds) {
    throw Fatal("Could not open file %s for writting, as it holds the %s\n", Name.c_str(), Holds);
  };
  for (auto Output = Outputs.begin(); Output != Outputs.end(); ++Output) {
    for (const auto& [Name, Holds, Written] : NamedFiles(Opt))
      if (!Written && !Name->empty() && SameFile(Output->Name, *Name)) Refuse(Output->Name, Holds);
    for (auto Earlier = Outputs.begin(); Earlier != Output; ++Earlier)
      if (SameFile(Output->Name, Earlier->Name)) Refuse(Output->Name, Earlier->Holds);
  }
}

}  // namespace cladovex
