/*
 * Changes the model's settings in Opt from the words of a command. Several commands are switches
 * that flip a flag, and those that read a number check it before they store it. A refusal throws,
 * so the reading helpers return only usable values. Where settings exclude or imply one another, a
 * command sets both sides together.
 */
#include "input/commands/models.h"

#include "foundation/genlib.h"
#include "input/commands/restrictions.h"

namespace cladovex {
namespace {

constexpr int MinGammaCats = 2;

[[noreturn]] void RefuseWithGammaUsage() {
  Refuse(
      "The Gamma command take 0, 1 or 2 parameters.\n 0 to turn Gamma off\n1 to estermate Gamma\n"
      " 2 to fix it to a constant\n");
}

int ReadGammaCats(const std::string& Word) {
  const std::optional<int> Cats = ParseInt(Word);
  if (!Cats)
    Refuse(
        "Could not convert %s to a valid number of categories to divide the gamma disruption up "
        "into.\n",
        Word.c_str());
  if (*Cats < MinGammaCats || *Cats > MaxGammaCats)
    Refuse("The number of gamma catergoires must be grater than 1 and less than 8\n");
  return *Cats;
}

double ReadGammaShape(const std::string& Word) {
  const std::optional<double> Shape = ParseDecimal(Word);
  if (!Shape) Refuse("Could not convert %s to a valid gamma shapre parmiter\n", Word.c_str());
  if (!FixedGammaRange.Holds(*Shape))
    Refuse("Gamma shape parmiter must be grater than %f and less than %f\n", FixedGammaRange.Min,
           FixedGammaRange.Max);
  return *Shape;
}

// With one rate for all transitions, their probabilities have a closed form.
void ShareOneRate(OPTIONS& Opt) {
  RestrictAllToRate(Opt, 0);
  Opt.AnalyticalP = true;
}

}  // namespace

void SetConVar(OPTIONS& Opt, const TRANSFORM& Transform, ARGS Args) {
  if (Args.empty()) {
    // Both flags take the opposite of Use, so a transform fixed at a number is switched off by the
    // bare command, not turned into an estimated one.
    Opt.*Transform.Est = Opt.*Transform.Use = !(Opt.*Transform.Use);
    Opt.*Transform.Fix = Unset;
  } else if (const std::optional<double> Value = ParseDecimal(Args[0])) {
    Opt.*Transform.Use = true;
    Opt.*Transform.Est = false;
    Opt.*Transform.Fix = *Value;
  }
}

void GetBasePis(OPTIONS& Opt, ARGS Args) {
  if (Args.size() != 1)
    Refuse("PiTypes requres a type for the base fequncys, uni, none, est, emp\n");
  const std::string Type = MakeLower(Args[0]);
  if (Type == "emp")
    Opt.PiTypes = PI_EMP;
  else if (Type == "uni")
    Opt.PiTypes = PI_UNI;
  else if (Type == "none")
    Opt.PiTypes = PI_NONE;
  else
    Refuse("The option %s, is unknown. Valid options are est, emp, uni and none\n", Type.c_str());
}

void SetGamma(OPTIONS& Opt, ARGS Args) {
  if (Args.empty()) {
    // Without words the command can only switch Gamma off; when it is off already, the usage is
    // shown instead.
    if (!Opt.UseGamma) RefuseWithGammaUsage();
    Opt.UseGamma = Opt.EstGamma = false;
    Opt.FixGamma = Unset;
    return;
  }
  const int Cats = ReadGammaCats(Args[0]);
  if (Args.size() > 2) RefuseWithGammaUsage();
  const bool Estimated = Args.size() == 1;
  // The shape is read before any field is written, so a bad one leaves the earlier Gamma settings
  // whole. One word has the shape estimated; a second word fixes it.
  Opt.FixGamma = Estimated ? Unset : ReadGammaShape(Args[1]);
  Opt.UseGamma = true;
  Opt.EstGamma = Estimated;
  Opt.GammaCats = Cats;
}

void PreSet(OPTIONS& Opt, ARGS Args) {
  if (Args.size() != 1) Refuse("The PreSet command take a preset\n");
  if (MakeLower(Args[0]) == "m1p") ShareOneRate(Opt);
}

void SetNOSPerSiteOpt(OPTIONS& Opt, ARGS) {
  Opt.NOSPerSite = !Opt.NOSPerSite;
  // Switching off clears AnalyticalP, but the restrictions that ShareOneRate put on the rates
  // stay.
  if (Opt.NOSPerSite)
    ShareOneRate(Opt);
  else
    Opt.AnalyticalP = false;
}

void SetRModel(OPTIONS& Opt, ARGS Args) {
  // While the R model is on, any call switches it off, whatever words follow; a rate is read only
  // while it is off.
  if (Opt.UseRModel || Args.empty()) {
    Opt.UseRModel = !Opt.UseRModel;
    Opt.RModelP = Unset;
  } else if (Args.size() == 1) {
    const std::optional<double> Rate = ParseDecimal(Args[0]);
    if (!Rate) Refuse("Could not convert %s to a valid R Model rate\n", Args[0].c_str());
    Opt.UseRModel = true;
    Opt.RModelP = *Rate;
  }
}

void ToggleNodeData(OPTIONS& Opt, ARGS) {
  Opt.NodeData = !Opt.NodeData;
  // The two node settings exclude each other, so flipping either one clears the other.
  Opt.NodeBLData = false;
}

void ToggleNodeBLData(OPTIONS& Opt, ARGS) {
  Opt.NodeBLData = !Opt.NodeBLData;
  Opt.NodeData = false;
}

void ToggleVarRates(OPTIONS& Opt, ARGS) {
  if (Opt.Trees->NoOfTrees() > 1) Refuse("VarRates can only be used on a single tree.\n");
  // Auto-tuning takes the new value of UseKinetree, so this command turns both flags on or off
  // together.
  Opt.VarRatesAutoTune = Opt.UseKinetree = !Opt.UseKinetree;
}

}  // namespace cladovex
