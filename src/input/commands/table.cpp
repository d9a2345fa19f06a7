/*
 * Ties each command's keyword and short form to the limits on its use and to the function that
 * carries it out. A row can hold only a plain function pointer, so templates make a separate
 * handler for each switch, transform or tree edit, and small functions serve the commands that
 * print, refuse, stop or do nothing. The rows are private to this code and reach the rest of the
 * program as the span COMMANDSTRINGS, from which the help text is printed too.
 */
#include "input/commands/table.h"

#include <array>
#include <cstdio>

#include "foundation/errors.h"
#include "input/commands/files.h"
#include "input/commands/models.h"
#include "input/commands/nodes.h"
#include "input/commands/priors.h"
#include "input/commands/restrictions.h"
#include "input/commands/runs.h"
#include "input/commands/taxa.h"
#include "input/listing.h"
#include "input/treeedit.h"

namespace cladovex {
namespace {

// The switch is a template argument because a plain function pointer cannot carry data:
// Toggle<&OPTIONS::Summary> and Toggle<&OPTIONS::Headers> are two functions of the one handler
// type. Words after the command are ignored, and giving the command twice restores the switch.
template <bool OPTIONS::*Switch>
void Toggle(OPTIONS& Opt, ARGS) {
  Opt.*Switch = !(Opt.*Switch);
}

// A reference used as a template argument must name an object with static storage, so this takes
// named transforms such as KAPPA, not one built on the spot.
template <const TRANSFORM& Transform>
void SetTransform(OPTIONS& Opt, ARGS Args) {
  SetConVar(Opt, Transform, Args);
}

// Edits the loaded trees as soon as the command is handled. No option records the edit, so
// repeating the command runs it again instead of undoing it.
template <void (*Edit)(TREES&)>
void EditTrees(OPTIONS& Opt, ARGS) {
  Edit(*Opt.Trees);
}

// Takes the command with whatever words follow it, which is what lets a `#` row carry free text.
void NoEffect(OPTIONS&, ARGS) {}

// Throwing unwinds the stack to the handler of Finished, so destructors run on the way out, which
// a call of std::exit would skip for local objects.
void Exit(OPTIONS&, ARGS) { throw Finished(); }

void Info(OPTIONS& Opt, ARGS) { PrintOptions(StdOut(), Opt); }

// Uses the span declared in the header, because ROWS has to be defined after the handlers that it
// points to, this one included.
void Help(OPTIONS&, ARGS) {
  for (const COMMAND& Command : COMMANDSTRINGS)
    std::printf("%s\t%s\n", Command.Keyword, Command.Short);
}

// The row stays in the table so that the command is recognised and answered with its own message.
void AddTaxa(OPTIONS&, ARGS) { Refuse("The AddTaxa command is no longer supported.\n"); }

void DelTaxa(OPTIONS&, ARGS) { Refuse("The DelTaxa command is no longer supported.\n"); }

void Precision(OPTIONS&, ARGS) {
  Refuse("Precision is only valid with the Big Lh build of Cladovex.\n");
}

void SetCI(OPTIONS&, ARGS Args) {
  if (Args.empty()) Refuse("Confidence intervals requires a paramiter\n");
}

// Limits are joined as bits: OnlyDiscrete | OnlyMCMC is 1 | 16 = 17, and Anywhere is 0, which adds
// no limit. std::to_array counts the rows, so a new one needs no change of size.
constexpr auto ROWS = std::to_array<COMMAND>({
    {"run", "ru", Anywhere, NoEffect},
    {"restrict", "res", OnlyDiscrete, Restrict},
    {"unrestrict", "unres", Anywhere, UnRestict},
    {"restrictall", "resall", OnlyDiscrete, RestrictAll},
    {"unrestrictall", "unresall", Anywhere, UnRestictAll},
    {"prior", "pr", Anywhere, SetPrior},
    {"iterations", "it", OnlyMCMC, SetItters},
    {"sample", "sa", OnlyMCMC, SetSamplePeriod},
    {"priorcats", "pcat", Anywhere, SetPriorCats},
    {"mltries", "mlt", Anywhere, SetMLTries},
    {"info", "in", Anywhere, Info},
    {"priorall", "pa", Anywhere, SetAllPriors},
    {"help", "he", Anywhere, Help},
    {"addnode", "addn", OnlyDiscrete | OrCorrelation, AddExactNode},
    {"addmrca", "mrca", Anywhere, AddMRCA},
    {"delnode", "deln", OnlyDiscrete, DelRecNode},
    {"addtaxa", "addtaxa", OnlyDiscrete, AddTaxa},
    {"deltaxa", "deltaxa", OnlyDiscrete, DelTaxa},
    {"evenroot", "er", Anywhere, EditTrees<SetEvenRoot>},
    {"logfile", "lf", Anywhere, LogFile},
    {"hiddenstate", "hs", Anywhere, NoEffect},
    {"ratedev", "rd", OnlyMCMC, SetRateDev},
    {"preset", "ps", Anywhere, PreSet},
    {"summary", "sum", Anywhere, Toggle<&OPTIONS::Summary>},
    {"burnin", "bi", OnlyMCMC, SetBurnIn},
    {"pis", "pi", OnlyDiscrete, GetBasePis},
    {"kappa", "ka", Anywhere, SetTransform<KAPPA>},
    {"delta", "dl", OnlyContinuous, SetTransform<DELTA>},
    {"lambda", "la", OnlyContinuous, SetTransform<LAMBDA>},
    {"excludetaxa", "et", Anywhere, ExcludeTaxa},
    {"taxainfo", "ti", Anywhere, PrintTaxaInfo},
    {"savetrees", "st", Anywhere, SetSaveTrees},
    {"testcorrel", "tc", Anywhere, Toggle<&OPTIONS::TestCorrel>},
    {"surface", "su", Anywhere, NoEffect},
    {"covarion", "cv", OnlyDiscrete, Toggle<&OPTIONS::UseCovarion>},
    {"revjump", "rj", OnlyDiscrete | OnlyMCMC, SetRJMCMC},
    {"exit", "quit", Anywhere, Exit},
    {"fossil", "fo", OnlyDiscrete, AddFossil},
    {"nodedata", "nd", OnlyContinuous, ToggleNodeData},
    {"alphazero", "az", OnlyContinuous, Toggle<&OPTIONS::AlphaZero>},
    {"hyperprior", "hp", OnlyDiscrete | OnlyMCMC, SetHyperPrior},
    {"revjumphp", "rjhp", OnlyDiscrete | OnlyMCMC, SetRJHyperPrior},
    {"hyperpriorall", "hpall", OnlyDiscrete | OnlyMCMC, SetHPAll},
    {"nodebldata", "nbd", OnlyContinuous, ToggleNodeBLData},
    {"gamma", "ga", OnlyDiscrete, SetGamma},
    {"confint", "cf", OnlyML, SetCI},
    {"depsite", "ds", OnlyContinuous, NoEffect},
    {"headers", "hd", Anywhere, Toggle<&OPTIONS::Headers>},
    {"vardata", "vd", Anywhere, SetVarDataFile},
    {"rmodel", "rm", OnlyDiscrete, SetRModel},
    {"datadev", "dd", OnlyContinuous, SetDataDev},
    {"#", "//", Anywhere, NoEffect},
    {"fitnospersite", "nps", OnlyDiscrete, SetNOSPerSiteOpt},
    {"seed", "se", Anywhere, OptSetSeed},
    {"makeum", "mum", Anywhere, EditTrees<MakeUM>},
    {"equaltrees", "eqt", Anywhere, SetEqualTrees},
    {"precision", "pre", OnlyDiscrete, Precision},
    {"cores", "cor", Anywhere, SetCores},
    {"symmetrical", "sym", OnlyDiscrete, SetSymmetrical},
    {"mcmcmlstart", "mls", OnlyMCMC, Toggle<&OPTIONS::MCMCMLStart>},
    {"caprjrates", "cap", OnlyMCMC, CapRJRatesNo},
    {"savemodels", "sm", OnlyMCMC, SetSaveModels},
    {"loadmodels", "lm", OnlyMCMC, SetLoadModels},
    {"ou", "ou", OnlyContinuous, SetTransform<OU>},
    {"varrates", "vr", OnlyContinuous | OnlyPlainContrast | OnlyMCMC, ToggleVarRates},
    {"stones", "st", Anywhere, SetSteppingstone},
    {"adderr", "er", Anywhere, LoadAddErr},
    {"schedule", "sh", OnlyMCMC, Toggle<&OPTIONS::UseSchedule>},
});

}  // namespace

// A constant at namespace scope is private to its source file by default. The extern declaration
// in the header, seen first, is what makes this one visible elsewhere. The span owns nothing, but
// ROWS has static storage and outlives every use.
constexpr std::span<const COMMAND> COMMANDSTRINGS = ROWS;

}  // namespace cladovex
