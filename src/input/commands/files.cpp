#include "input/commands/files.h"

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

// Writing over the tree or the data file, under whatever name, would destroy it at once.
void RefuseAnInput(const OPTIONS& Opt, const std::string& FileName) {
  for (const auto& [Input, Holds] : {std::pair{&Opt.TreeFN, "trees"}, {&Opt.DataFN, "data"}}) {
    std::error_code Error;
    if (std::filesystem::equivalent(FileName, *Input, Error))
      Refuse("Could not open file %s for writting, as it holds the %s\n", FileName.c_str(), Holds);
  }
}

}  // namespace

void LogFile(OPTIONS& Opt, ARGS Args) {
  if (Args.size() != 1) Refuse("The LogFile command requires a file name to use a log file\n");

  RefuseAnInput(Opt, Args[0]);
  // Created now, while a bad name can still be corrected.
  if (!OUTFILE::TryOpen(Args[0])) Refuse("Could not open file %s for writting\n", Args[0].c_str());
  Opt.LogFN = Args[0];
}

void SetSaveTrees(OPTIONS& Opt, ARGS Args) {
  if (Args.size() != 1 && Opt.SaveTrees.empty()) Refuse("Save trees requies a file name.\n");
  if (Args.size() == 1) RefuseAnInput(Opt, Args[0]);
  Opt.SaveTrees = Args.size() == 1 ? Args[0] : "";
}

void SetVarDataFile(OPTIONS& Opt, ARGS Args) {
  SetOptionalFile(Opt.UseVarData, Opt.VarDataFile, Args,
                  "VarData (VD) command take 0 or 1 parameters, 0 to turn the use of a data file "
                  "to off. 1 to specify the data file name.");
}

void SetSaveModels(OPTIONS& Opt, ARGS Args) {
  SetOptionalFile(Opt.SaveModels, Opt.SaveModelsFN, Args,
                  "SaveModels command take zero paramiters to turn it off, or a file name to save "
                  "the models to.");
}

void SetLoadModels(OPTIONS& Opt, ARGS Args) {
  SetOptionalFile(Opt.LoadModels, Opt.LoadModelsFN, Args,
                  "LoadModels takes no parameters to turn it off, or the name of the file to load "
                  "the models from.");
}

}  // namespace cladovex
