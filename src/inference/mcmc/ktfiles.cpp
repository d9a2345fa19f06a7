/*
 * Opens, fills and flushes the two side files of the variable-rates model. InitKTFiles writes the
 * headers once, with the numbering of taxa and nodes that later rows refer to. PrintKTOutput then
 * adds one tree and one log row for a sample, and rescales the sampled tree's branches on the way,
 * so that tree cannot be const.
 */
#include "inference/mcmc/ktfiles.h"

#include <cinttypes>

#include "input/names.h"
#include "likelihood/contrast/ContrastsTrans.h"
#include "records/walks.h"

namespace cladovex {
namespace {

OUTFILE InitKTTreeFile(const OPTIONS& Opt, const TREES& Trees) {
  OUTFILE File = OpenWrite(Opt.DataFN + KTTreesSuffix);
  File.Write("#NEXUS\n\tBegin Trees;\n\t\tTranslate\n");
  // The closing semicolon of the Translate block has to follow the last taxon, where the others
  // take a comma.
  for (const auto& Taxa : Trees.Taxa)
    File.Print("\t\t%d\t%s%s\n", Taxa->No, EntryText(Taxa->Name).c_str(),
               Taxa == Trees.Taxa.back() ? "\n\t\t;" : ",");
  File.Flush();
  return File;
}

OUTFILE IntiKTLogFile(const OPTIONS& Opt, const TREES& Trees) {
  OUTFILE File = OpenWrite(Opt.DataFN + KTLogSuffix);
  File.Print("%d\n", Trees.NoOfTaxa());
  for (const auto& Taxa : Trees.Taxa) File.Print("%d\t%s\n", Taxa->No, Taxa->Name.c_str());

  File.Print("%zu\n", Trees.ValidNodes.size());
  // Log rows name a node by its ID alone, so this table is what ties an ID to its tips. The tips
  // are looked up in the first tree.
  for (const NODE* Node : Trees.ValidNodes) {
    File.Print("%d\t%f\t%d\t", Node->ID, Node->UserLength, Node->NoTaxa);
    for (const NODE* Tip : Trees.Tree.front().TipsBelow(*Node)) File.Print("%d\t", Tip->Taxa->No);
    File.Write("\n");
  }
  File.Write(
      "It\tLh\tLh + Prior\tNo Pram\tAlpha\tSigma^2\tAlpha Scale Prior\t"
      "Node ID\tScale\tCreat It\tNode / Branch\t\n");
  File.Flush();
  return File;
}

// The scalings alone, without the transforms.
void PrintKTTree(OUTFILE& File, TREE& Tree, const KINETREE& Scalings, ITERATION It) {
  constexpr int Decimals = 6;
  // The lengths are reset first because the last likelihood may have left them transformed or
  // already scaled, and the scalings would then be applied on top of that.
  ReSetBranchLength(Tree);
  Kinetree(Tree, Scalings);
  // The iteration is padded to ten digits: iteration 5000 with a NoNodes() of 3 becomes
  // T_0000005000_3.
  File.Print("\tTree T_%010" PRId64 "_%d = %s;\n", It, Scalings.NoNodes(),
             TreeString(Tree, Decimals).c_str());
  File.Flush();
}

void LogKTResults(OUTFILE& File, const RATES& Rates, ITERATION It) {
  File.Print("%" PRId64 "\t%f\t%f\t%d\t", It, Rates.Lh, Rates.Lh + Rates.LhPrior,
             Rates.Kinetree.NoNodes());
  File.Print("%f\t%f\t%f\t", Rates.ContrastRates.Alpha[0], Rates.ContrastRates.SigmaSq[0],
             Rates.Kinetree.Alpha);
  // Rows differ in length. The last four column names appear once in the header, but their cells
  // repeat for each scaling, and a state without scalings ends at the hyperprior's Alpha.
  for (const KINETREENODE& Scaling : Rates.Kinetree.NodeList)
    File.Print("%d\t%f\t%" PRId64 "\t%s\t", Scaling.Node->ID, Scaling.Scale, Scaling.CreatIt,
               Scaling.Type == SCALING::Branch ? "Branch" : "Node");
  File.Write("\n");
  File.Flush();
}

}  // namespace

KTFILES InitKTFiles(const OPTIONS& Opt, const TREES& Trees) {
  return {InitKTTreeFile(Opt, Trees), IntiKTLogFile(Opt, Trees)};
}

void PrintKTOutput(KTFILES& Files, TREES& Trees, const RATES& Rates, ITERATION It) {
  PrintKTTree(Files.KTTreeFile, Trees.Tree[Rates.TreeNo], Rates.Kinetree, It);
  LogKTResults(Files.KTLogFile, Rates, It);
}

}  // namespace cladovex
