/*
 * Writes the settings of a run as lines of a label and a value. PrintOptions fixes the order: the
 * run itself, MCMC, the continuous or discrete model, model files, estimated data, restrictions,
 * priors and last the trees. The parts only read the options and share the output stream. Labelled
 * values go through the PrintLine overloads, where numbers become text and end in the string form.
 * Many settings that are not in use are left out, so the set of lines varies with the options.
 */
#include "input/listing.h"

#include <string>

#include "foundation/format.h"
#include "foundation/genlib.h"
#include "input/trees.h"
#include "records/transforms.h"

namespace cladovex {
namespace {

// One width for all labels keeps the values in a single column.
constexpr int LabelWidth = 33;

void PrintLine(OUTFILE& Out, const std::string& Label, const std::string& Value) {
  PrintFixSize(Label, LabelWidth, Out);
  Out.Print("%s\n", Value.c_str());
}

void PrintLine(OUTFILE& Out, const std::string& Label, int Value) {
  PrintLine(Out, Label, std::to_string(Value));
}

void PrintLine(OUTFILE& Out, const std::string& Label, double Value) {
  PrintLine(Out, Label, Format("%f", Value));
}

// A bool given straight to PrintLine would be promoted to int and come out as 1 or 0.
void PrintSwitch(OUTFILE& Out, const std::string& Label, bool On) {
  PrintLine(Out, Label, On ? "True" : "False");
}

// Off prints nothing, so a missing line means that the switch is off.
void PrintIfOn(OUTFILE& Out, const std::string& Label, bool On) {
  if (On) PrintSwitch(Out, Label, On);
}

// Estimation comes first: a fixed value is printed only if the parameter is not estimated, and
// Unset marks one that is neither.
void PrintConPar(OUTFILE& Out, const std::string& Label, bool Estimated, double Fixed) {
  if (Estimated)
    PrintLine(Out, Label, "Estimate");
  else if (Fixed != Unset)
    PrintLine(Out, Label, Fixed);
  else
    PrintLine(Out, Label, "Not in use");
}

void PrintPriorVals(OUTFILE& Out, const std::string& Label, const PRIOR& Prior) {
  std::string Text = Format("%s ", Prior.Name());
  // A prior with hyperpriors shows the range of each value, such as (0.00,10.00), and one without
  // shows the value itself, such as 10.00.
  for (int Value = 0; Value < Prior.NoOfVals(); Value++)
    Text += Prior.UseHP ? Format("(%2.2f,%2.2f) ", Prior.HP[Value].Min, Prior.HP[Value].Max)
                        : Format("%2.2f ", Prior.DistVals[Value]);
  PrintLine(Out, Label, Text);
}

std::string FormatRateName(const OPTIONS& Opt, int Rate) { return "    " + Opt.RateName[Rate]; }

void PrintRunOpt(OUTFILE& Out, const OPTIONS& Opt) {
  PrintLine(Out, "Model:", MODELNAMES[static_cast<int>(Opt.Model)]);
  PrintLine(Out, "Tree File Name:", Opt.TreeFN);
  PrintLine(Out, "Data File Name:", Opt.DataFN);
  PrintLine(Out, "Log File Name:", Opt.LogFN);
  // Headers are the normal case, so only their absence is listed.
  if (!Opt.Headers) PrintLine(Out, "Output Headers", "FALSE");
  PrintSwitch(Out, "Summary:", Opt.Summary);
  PrintLine(Out, "Seed", std::to_string(Opt.Seed));
  if (Opt.Analysis == ANALYSIS_ML) {
    PrintLine(Out, "Analsis Type:", "Maximum Likelihood");
    PrintLine(Out, "ML attempt per tree:", Opt.MLTries);
  }
  PrintLine(Out, "Precision:", Format("%d bits", OPTIONS::Precision));
  PrintLine(Out, "Cores:", Opt.Cores);
}

void PrintMCMCOpt(OUTFILE& Out, const OPTIONS& Opt) {
  PrintLine(Out, "Analysis Type:", "MCMC");
  PrintLine(Out, "Sample Period:", Opt.SamplePeriod);
  PrintLine(Out, "Iterations:", Opt.Itters);
  PrintLine(Out, "Burn in:", Opt.BurnIn);
  PrintSwitch(Out, "MCMC ML Start:", Opt.MCMCMLStart);
  PrintIfOn(Out, "Use RJ MCMC:", Opt.UseRJMCMC);
  // The cap matters only under RJ MCMC, so a cap that is set without it is not shown.
  if (Opt.UseRJMCMC && Opt.CapRJRatesNo != Unset)
    PrintLine(Out, "Cap RJ Rate Number:", Opt.CapRJRatesNo);
  if (Opt.UseSchedule) PrintLine(Out, "Schedule File:", Opt.LogFN + ScheduleSuffix);

  // With tuning on, no deviation is listed, neither the common one nor those per rate.
  if (Opt.AutoTuneRD) {
    PrintLine(Out, "Rate Dev:", "AutoTune");
    return;
  }
  PrintLine(Out, "Rate Dev:", Opt.RateDev);
  // The single deviation above is listed for both kinds of data, and continuous data add one for
  // each rate.
  if (Opt.UseContinuousData())
    for (int Rate = 0; Rate < Opt.NoOfRates(); Rate++)
      PrintLine(Out, FormatRateName(Opt, Rate), Opt.RateDevPerParm[Rate]);
}

const char* PiName(PI_TYPE Type) {
  return Type == PI_EMP ? "Empirical" : Type == PI_UNI ? "Uniform" : "None";
}

std::string CharacterSymbols(const OPTIONS& Opt) {
  // Pair models work on the joint states of two binary sites, so the data's own symbols are not
  // listed for them.
  if (IsPairModel(Opt.Model)) return "00,01,10,11";
  std::string Text;
  for (const char Symbol : Opt.Trees->SymbolList) {
    // The comma goes before each symbol but the first, so symbols 0 and 1 give "0,1" with none at
    // the end.
    if (!Text.empty()) Text += ',';
    Text += Symbol;
  }
  return Text;
}

void PrintDiscreteOpt(OUTFILE& Out, const OPTIONS& Opt) {
  PrintLine(Out, "Base frequency (PI's)", PiName(Opt.PiTypes));
  PrintLine(Out, "Character Symbols:", CharacterSymbols(Opt));
  if (Opt.UseKappa) PrintConPar(Out, "Kappa:", Opt.EstKappa, Opt.FixKappa);
  if (Opt.UseGamma) {
    PrintConPar(Out, "Gamma:", Opt.EstGamma, Opt.FixGamma);
    PrintLine(Out, "Gamma Categories:", Opt.GammaCats);
  }
  PrintSwitch(Out, "Using a covarion model:", Opt.UseCovarion);
  if (Opt.UseRModel) {
    Out.Print("Using R Model\n");
    if (Opt.RModelP != Unset) PrintLine(Out, "R Model Rates fixed to:", Opt.RModelP);
  }
}

void PrintContinuousOpt(OUTFILE& Out, const OPTIONS& Opt) {
  PrintSwitch(Out, "Test for trait correlation:", Opt.TestCorrel);
  // The table holds pointers to the option members, so a transform added to TRANSFORMS is listed
  // here without further code.
  for (const TRANSFORM& Transform : TRANSFORMS)
    PrintConPar(Out, Transform.Name, Opt.*Transform.Est, Opt.*Transform.Fix);
  PrintIfOn(Out, "Alpha through zero:", Opt.AlphaZero);
  PrintIfOn(Out, "Model for Node Data:", Opt.NodeData);
  PrintIfOn(Out, "Model for Node BLS Data:", Opt.NodeBLData);
  if (Opt.UseVarData) PrintLine(Out, "Varable Data form file:", Opt.VarDataFile);
  PrintIfOn(Out, "Using Kinetree:", Opt.UseKinetree);
}

void PrintEstData(OUTFILE& Out, const OPTIONS& Opt) {
  if (!EstData(*Opt.Trees)) return;
  if (Opt.UseContinuousData()) PrintLine(Out, "Data Deviation:", Opt.DataDev);
  Out.Print("Estimating values for taxa and Sites\n");
  for (const auto& Taxa : Opt.Trees->Taxa) {
    if (!Taxa->EstData()) continue;
    Out.Print("\t%-20s", Taxa->Name.c_str());
    // Sites are numbered from 1 in the output: flags set at positions 0 and 2 print as "1 3".
    for (int Site = 0; Site < std::ssize(Taxa->EstDataP); Site++)
      if (Taxa->EstDataP[Site]) Out.Print("%d ", Site + 1);
    Out.Print("\n");
  }
}

void PrintOptRes(OUTFILE& Out, const OPTIONS& Opt) {
  // With any of these three on, the whole section is left out, its heading included.
  if (Opt.AnalyticalP || Opt.UseRModel || Opt.NOSPerSite) return;
  Out.Print("Restrictions:\n");
  for (int Rate = 0; Rate < Opt.NoOfRates(); Rate++) {
    const std::string Label = FormatRateName(Opt, Rate);
    if (Opt.ResTypes[Rate] == RES_CONST)
      PrintLine(Out, Label, Opt.ResConst[Rate]);
    else if (Opt.ResTypes[Rate] == RES_RATE)
      PrintLine(Out, Label, Opt.RateName[Opt.ResNo[Rate]]);
    else
      PrintLine(Out, Label, Opt.UseRJMCMC ? "RJ MCMC" : "None");
  }
}

void PrintPriorOpt(OUTFILE& Out, const OPTIONS& Opt) {
  // PrintPriorVals already ends its line, so the extra newline leaves a blank line after these
  // priors.
  const auto PrintApart = [&Out](const char* Label, const PRIOR& Prior) {
    PrintPriorVals(Out, Label, Prior);
    Out.Print("\n");
  };

  Out.Print("Prior Information:\n");
  PrintLine(Out, "    Prior Categories:", Opt.PriorCats);
  if (Opt.UseRJMCMC) PrintApart("    RJ Prior", Opt.RJPrior);
  for (int Rate = 0; Rate < Opt.NoOfRates(); Rate++) {
    // Under RJ MCMC no rate shows a prior of its own, as the RJ prior stands above. Otherwise a
    // rate that is fixed or tied to another has none to show.
    if (Opt.UseRJMCMC || Opt.ResTypes[Rate] != RES_NONE)
      PrintLine(Out, FormatRateName(Opt, Rate), "N\\A");
    else
      PrintPriorVals(Out, FormatRateName(Opt, Rate), Opt.Priors[Rate]);
  }
  if (Opt.EstGamma) PrintApart("        Gamma", Opt.GammaPrior);
  if (Opt.EstOU) PrintApart("    OU", Opt.OUPrior);
}

// The figure of an exact node is the percentage of trees that have it; that of the others is the
// mean number of taxa below the node found.
void PrintRecNode(OUTFILE& Out, const RECNODE& RecNode, int NoOfTrees) {
  const char* Name = RecNode.Name.c_str();
  // The cast keeps the fraction. With 500 trees, 250 hits on an exact node print as 50, and 1500
  // hits on an MRCA print as 3.
  const double PerTree = static_cast<double>(RecNode.Hits) / NoOfTrees;
  if (RecNode.NodeType == RECNODE_NODE)
    Out.Print("Node:         %s                    %f\n", Name, PerTree * 100);
  else if (RecNode.NodeType == RECNODE_MRCA)
    Out.Print("MRCA:         %s                    %f\n", Name, PerTree);
  else
    Out.Print("Fossil:       %s                    %f (%d)\n", Name, PerTree, RecNode.FossilState);
  for (const TAXA* Taxa : RecNode.Taxa)
    Out.Print("             %d\t%s\n", Taxa->No, Taxa->Name.c_str());
}

void PrintTreesOpt(OUTFILE& Out, const OPTIONS& Opt) {
  const TREES& Trees = *Opt.Trees;
  // These two models list no reconstructed nodes, even if the options hold some.
  if (Opt.Model != MODEL_CON_RANDWALK && Opt.Model != MODEL_CON_DIRECTIONAL)
    for (const RECNODE& RecNode : Opt.RecNodes) PrintRecNode(Out, RecNode, Trees.NoOfTrees());
  if (!Trees.RemovedTaxa.empty()) Out.Print("Removed taxa:\n");
  for (const std::string& Name : Trees.RemovedTaxa) Out.Print("          %s\n", Name.c_str());
  PrintTreesInfo(Out, Trees, Opt.UseContinuousData());
}

}  // namespace

void PrintOptions(OUTFILE& Out, const OPTIONS& Opt) {
  Out.Print("Options:\n");
  PrintRunOpt(Out, Opt);
  if (Opt.Analysis == ANALYSIS_MCMC) PrintMCMCOpt(Out, Opt);
  if (Opt.NOSPerSite) PrintLine(Out, "Fit no of states per Site:", "Yes");
  PrintLine(Out, "No of Rates:", Opt.NoOfRates());
  if (Opt.UseContinuousData())
    PrintContinuousOpt(Out, Opt);
  else
    PrintDiscreteOpt(Out, Opt);
  if (Opt.SaveModels) PrintLine(Out, "Save Model:", Opt.SaveModelsFN);
  if (Opt.LoadModels) PrintLine(Out, "Load Model:", Opt.LoadModelsFN);
  PrintEstData(Out, Opt);
  PrintIfOn(Out, "Analytical P:", Opt.AnalyticalP);
  if (Opt.Model == MODEL_DISC_HETERO) Out.Print("Tree 1 Partitions :\t\t\t   \t");
  PrintOptRes(Out, Opt);
  // Priors are listed for MCMC alone; a maximum likelihood run ends its settings with the
  // restrictions and goes on to the trees.
  if (Opt.Analysis == ANALYSIS_MCMC) PrintPriorOpt(Out, Opt);
  PrintTreesOpt(Out, Opt);
  // Standard output is flushed whichever stream Out is, so the listing shows before the run goes
  // on if it went there.
  StdOut().Flush();
}

}  // namespace cladovex
