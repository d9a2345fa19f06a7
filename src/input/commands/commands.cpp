/*
 * Turns a line into words, looks the first one up in the command table, checks its limits against
 * the data, model and analysis, and calls its handler with the rest. A refusal anywhere on this
 * path is caught in PassLine, so the next line can follow, whereas a line with too many words ends
 * the run.
 */
#include "input/commands/commands.h"

#include <cstdio>
#include <utility>

#include "foundation/errors.h"
#include "foundation/genlib.h"
#include "input/commands/table.h"
#include "input/console.h"

namespace cladovex {
namespace {

// The words of a line, its command's included, that a line may hold.
constexpr size_t MaxLineWords = 1 << 20;

// The first match wins, so `stones` and `adderr` cannot be reached by their short forms.
const COMMAND& StringToCommand(const std::string& Word) {
  // "#note" is looked up as "#", so no space is needed after the sign.
  const std::string Name = Word.starts_with('#') ? "#" : MakeLower(Word);
  for (const COMMAND& Command : COMMANDSTRINGS)
    if (Name == Command.Keyword || Name == Command.Short) return Command;
  Refuse("Unknown command: %s\n", Name.c_str());
}

void CmdVailWithDataType(const OPTIONS& Opt, const COMMAND& Command) {
  const auto Has = [&](LIMIT Limit) { return (Command.Limits & Limit) != 0; };
  const auto RefuseWith = [&](const char* Situation) {
    Refuse("Command %s (%s) is not valid with %s\n", Command.Keyword, Command.Short, Situation);
  };

  if (Opt.UseContinuousData()) {
    // With continuous data, a command marked both OnlyDiscrete and OrCorrelation passes under
    // MODEL_CONTRAST_CORREL alone.
    const bool Excepted = Has(OrCorrelation) && Opt.Model == MODEL_CONTRAST_CORREL;
    if (Has(OnlyDiscrete) && !Excepted) RefuseWith("the current model");
    if (Has(OnlyPlainContrast) && Opt.Model != MODEL_CONTRAST) throw Refused();
  } else if (Has(OnlyContinuous)) {
    RefuseWith("Discrete data");
  }

  if (Has(OnlyMCMC) && Opt.Analysis == ANALYSIS_ML) RefuseWith("the ML model");
  if (Has(OnlyML) && Opt.Analysis == ANALYSIS_MCMC)
    Refuse("Confidence intervals can only be established under ML.\n");
}

}  // namespace

bool PassLine(OPTIONS& Opt, std::string Line) {
  // "Prior q01=exp,10;" gives the same words as "Prior q01 exp 10".
  for (const char Separator : {';', '=', ','}) Line = ReplaceChar(Separator, ' ', std::move(Line));
  Line = RemoveChar('\n', std::move(Line));
  const WORDS Words = MakeArgv(Line, MaxLineWords);
  if (Words.size() == MaxLineWords)
    throw Fatal("%s - Command line is too long, please contract developers for a solution.\n",
                Line.c_str());
  if (Words.empty()) return false;

  bool Run = false;
  Attempt([&] {
    const COMMAND& Command = StringToCommand(Words.front());
    CmdVailWithDataType(Opt, Command);
    Command.Handler(Opt, ARGS(Words).subspan(1));
    // Reached only when the handler returns, so a refused `run` counts as false and the prompt
    // comes back.
    Run = std::string_view(Command.Keyword) == "run";
  });
  return Run;
}

void GetOptions(OPTIONS& Opt, std::istream& In) {
  do {
    std::printf("> ");
  } while (!PassLine(Opt, ReadAnswer(In)));
}

void GetOptionsArry(OPTIONS& Opt, std::span<const std::string> Commands) {
  for (const std::string& Command : Commands) PassLine(Opt, Command);
}

}  // namespace cladovex
