#include "input/commands/files.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>
#include <utility>

namespace cladovex {
namespace {

// A name switches the file on, and none switches it off.
void SetOptionalFile(bool& Use, std::string& FileName, ARGS Args, const char* Usage) {
  if (Args.size() > 1) Refuse("%s\n", Usage);
  Use = !Args.empty();
  FileName = Use ? Args[0] : "";
}

// Two names of one file: the same file where both exist, else the same path, as for an output
// that is still to be made.
bool SameFile(const std::string& One, const std::string& Other) {
  std::error_code Error;
  if (std::filesystem::equivalent(One, Other, Error)) return true;
  const auto Path = [&](const std::string& Name) {
    return std::filesystem::weakly_canonical(std::filesystem::absolute(Name, Error), Error);
  };
  const std::filesystem::path OnePath = Path(One);
  if (Error) return false;
  const std::filesystem::path OtherPath = Path(Other);
  return !Error && OnePath == OtherPath;
}

struct NAMEDFILE {
  const std::string* Name;
  const char* Holds;
  bool Written;
};

std::array<NAMEDFILE, 7> NamedFiles(const OPTIONS& Opt) {
  return {{{&Opt.TreeFN, "trees", false},
           {&Opt.DataFN, "data", false},
           {&Opt.VarDataFile, "variable data", false},
           {&Opt.LoadModelsFN, "models to load", false},
           {&Opt.LogFN, "log", true},
           {&Opt.SaveTrees, "saved trees", true},
           {&Opt.SaveModelsFN, "saved models", true}}};
}

// Writing over a file that the run reads, under whatever name, would destroy it, and two outputs
// of one run in one file would each write over the other. Own is the setting being named.
void RefuseTakenName(const OPTIONS& Opt, const std::string& FileName, const std::string& Own) {
  const std::array Files = NamedFiles(Opt);
  const bool Writes = std::ranges::find(Files, &Own, &NAMEDFILE::Name)->Written;
  for (const auto& [Name, Holds, Written] : Files) {
    if (Name == &Own || !(Writes || Written) || Name->empty() || !SameFile(FileName, *Name))
      continue;
    if (Writes)
      Refuse("Could not open file %s for writting, as it holds the %s\n", FileName.c_str(), Holds);
    Refuse("Could not read file %s, as the run writes its %s there\n", FileName.c_str(), Holds);
  }
}

}  // namespace

void LogFile(OPTIONS& Opt, ARGS Args) {
  if (Args.size() != 1) Refuse("The LogFile command requires a file name to use a log file\n");

  RefuseTakenName(Opt, Args[0], Opt.LogFN);
  // Created now, while a bad name can still be corrected.
  if (!OUTFILE::TryOpen(Args[0])) Refuse("Could not open file %s for writting\n", Args[0].c_str());
  Opt.LogFN = Args[0];
}

void SetSaveTrees(OPTIONS& Opt, ARGS Args) {
  if (Args.size() != 1 && Opt.SaveTrees.empty()) Refuse("Save trees requies a file name.\n");
  if (Args.size() == 1) RefuseTakenName(Opt, Args[0], Opt.SaveTrees);
  Opt.SaveTrees = Args.size() == 1 ? Args[0] : "";
}

void SetVarDataFile(OPTIONS& Opt, ARGS Args) {
  if (Args.size() == 1) RefuseTakenName(Opt, Args[0], Opt.VarDataFile);
  SetOptionalFile(Opt.UseVarData, Opt.VarDataFile, Args,
                  "VarData (VD) command take 0 or 1 parameters, 0 to turn the use of a data file "
                  "to off. 1 to specify the data file name.");
}

void SetSaveModels(OPTIONS& Opt, ARGS Args) {
  if (Args.size() == 1) RefuseTakenName(Opt, Args[0], Opt.SaveModelsFN);
  SetOptionalFile(Opt.SaveModels, Opt.SaveModelsFN, Args,
                  "SaveModels command take zero paramiters to turn it off, or a file name to save "
                  "the models to.");
}

void SetLoadModels(OPTIONS& Opt, ARGS Args) {
  if (Args.size() == 1) RefuseTakenName(Opt, Args[0], Opt.LoadModelsFN);
  SetOptionalFile(Opt.LoadModels, Opt.LoadModelsFN, Args,
                  "LoadModels takes no parameters to turn it off, or the name of the file to load "
                  "the models from.");
}

}  // namespace cladovex
