/*
 * Registers the result columns of the continuous and contrast models. AddContinuousColumns picks
 * one set by model and then adds those that the options call for. Each column group is a function
 * that runs when a line is made, so it shows the records as the latest evaluation left them. The
 * CONTINUOUSCOLUMNS object is gone by then, so its functions capture references to the records
 * themselves and not the object.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "inference/results/columns.h"
#include "likelihood/continuous/regression.h"
#include "likelihood/contrast/contrasts.h"
#include "records/transforms.h"

namespace cladovex {
namespace {

constexpr int Decimals = 12;

class CONTINUOUSCOLUMNS {
 public:
  CONTINUOUSCOLUMNS(TABLE& Table, const OPTIONS& Opt, TREES& Trees, RATES& Rates)
      : Table(Table), Opt(Opt), Trees(Trees), Rates(Rates), Sites(Trees.NoOfSites) {}

  void AddRandomWalk() {
    AddNumbered("Alpha ", 1, Rates.Alpha);
    AddNumbered("Beta ", 1, Rates.Beta);
    const MATRIX& Sigma = Rates.Sigma;
    const double N = Trees.NoOfTaxa();
    for (int I = 0; I < Sites; I++)
      AddEstimate(Format("Sigma^2 %d ", I + 1),
                  [&Sigma, N, I] { return N * Sigma[I][I] / (N - 1); });
    // Each pair of traits once, as a correlation: a covariance of 3 with variances 4 and 9 gives 3
    // / (2 * 3) = 0.5. A variance of 0 gives no finite value, and the cell shows "--".
    for (int I = 0; I < Sites; I++)
      for (int J = I + 1; J < Sites; J++)
        AddEstimate(Format("R Trait %d %d", I + 1, J + 1), [&Sigma, I, J] {
          return Sigma[I][J] / (std::sqrt(Sigma[I][I]) * std::sqrt(Sigma[J][J]));
        });
  }

  void AddRegression() {
    AddEstimate("Alpha", [&Alpha = Rates.Alpha] { return Alpha[0]; });
    // Slopes are numbered from 2, and the standard errors below use the same numbers.
    AddNumbered("Beta ", 2, Rates.Beta);
    AddEstimate("Var", [&Sigma = Rates.Sigma] { return Sigma[0][0]; });

    CELLS Names = {"R^2", "SSE", "SST"};
    if (Opt.Analysis == ANALYSIS_ML) Names.emplace_back("Error Ratio");
    // One fit serves the whole group. Count cuts the values to the names, three for a chain and
    // four for maximum likelihood; a mismatch would make TABLE::Line throw.
    AddEstimates(Names, [&Trees = Trees, &Rates = Rates, Count = Names.size()] {
      const REGRESSIONFIT Fit = FindRSquared(Trees, Rates);
      const std::array Values = {Fit.RSquared, Fit.SSE, Fit.SST, Fit.ErrorRatio};
      return RealCells(std::span(Values).first(Count), Decimals);
    });

    Names = {"s.e. Alpha"};
    for (int Site = 0; Site < Sites; Site++) Names.push_back(Format("s.e. Beta-%d", Site + 2));
    AddEstimates(Names, [&Opt = Opt, &Trees = Trees, &Rates = Rates] {
      CELLS Errors;
      // With alpha held at 0 the variances are those of the slopes alone, so this cell fills
      // alpha's place and keeps each error under its own name.
      if (Opt.AlphaZero) Errors.emplace_back("0");
      for (const double Variance : FindRegVar(Opt, Trees, Rates))
        Errors.push_back(RealCell(std::sqrt(Variance)));
      return Errors;
    });
  }

  void AddContrasts() {
    const CONTRASTRATES& Values = Rates.ContrastRates;
    if (Opt.Model == MODEL_CONTRAST_REG)
      AddEstimate("Alpha", [&Values] { return Values.RegAlpha; });
    // The vectors that a model does not use are empty and add no columns. RegAlpha is a single
    // number without a size to go by, so it needs the test of the model above.
    AddNumbered("Beta ", 1, Values.RegBeta);
    AddNumbered("Alpha ", 1, Values.Alpha);
    AddNumbered("Sigma^2 ", 1, Values.SigmaSq);

    const MATRIX& Sigma = Values.Sigma;
    for (int I = 0; I < Sigma.NoOfRows; I++)
      AddEstimate(Format("Sigma^2 %d", I + 1), [&Sigma, I] { return Sigma[I][I]; });
    // Pairs run by their second trait: for three traits 1-2, 1-3, 2-3.
    for (int J = 1; J < Sigma.NoOfRows; J++)
      for (int I = 0; I < J; I++)
        AddEstimate(Format("CoVar %d-%d", I + 1, J + 1), [&Sigma, I, J] { return Sigma[J][I]; });
  }

  void AddNodeBLData() {
    // The same covariance over each variance in turn: 6 with variances 4 and 3 gives slopes of 1.5
    // and 2.
    AddEstimates({"Slope Nodes", "Slope  Root to Tip"}, [&Sigma = Rates.Sigma] {
      return RealCells(std::array{Sigma[0][1] / Sigma[0][0], Sigma[0][1] / Sigma[1][1]});
    });
    // Taxa are compared by the whole part of their first value, so 7.9 counts as 7. There must be
    // at least one taxon, since both results are dereferenced.
    AddEstimates({"Min Nodes", "Max Nodes"}, [&Taxa = Trees.Taxa] {
      const auto Nodes = [](const auto& Taxon) { return std::trunc(Taxon->ConData[0]); };
      const auto [Least, Most] = std::ranges::minmax_element(Taxa, {}, Nodes);
      return RealCells(std::array{Nodes(*Least), Nodes(*Most)}, 0);
    });
  }

  void AddRecNode(const RECNODE& RecNode, int Site) {
    const std::string Name = Sites == 1 ? RecNode.Name : RecNode.Name + Format(" %d", Site + 1);
    AddEstimates({Name + " Alpha", Name + " Sigma^2", Name + " Lh"},
                 [&RecNode, &Contrast = Trees.Contrast, &TreeNo = Rates.TreeNo, Site] {
                   const NODE* Node = RecNode.TreeNode[TreeNo];
                   if (Node == nullptr) return CELLS();
                   const CLADEFIT Fit = RecIntNode(Contrast, *Node, Site);
                   return RealCells(std::array{Fit.Alpha, Fit.SigmaSq, Fit.Lh});
                 });
  }

 private:
  // What an evaluation leaves behind means nothing when that evaluation failed.
  void AddEstimates(CELLS Names, std::function<CELLS()> Cells) {
    // Lh is read anew for each line. An empty result makes TABLE::Line put "--" in every column of
    // the group, so later columns stay in place.
    Table.Add(std::move(Names), [&Lh = Rates.Lh, Cells = std::move(Cells)] {
      return Lh == Impossible ? CELLS() : Cells();
    });
  }

  void AddEstimate(const std::string& Name, std::function<double()> Value) {
    AddEstimates({Name}, [Value = std::move(Value)] { return CELLS{RealCell(Value(), Decimals)}; });
  }

  // The number of columns is settled here, so the vector must already have its final length; its
  // values are read later, by position. With First at 2, two values become "Beta 2" and "Beta 3".
  void AddNumbered(const std::string& Name, int First, const std::vector<double>& Values) {
    for (int No = 0; No < std::ssize(Values); No++)
      AddEstimate(Name + IntCell(First + No), [&Values, No] { return Values[No]; });
  }

  TABLE& Table;
  const OPTIONS& Opt;
  TREES& Trees;
  RATES& Rates;
  const int Sites;
};

}  // namespace

void AddContinuousColumns(TABLE& Table, const OPTIONS& Opt, TREES& Trees, RATES& Rates) {
  CONTINUOUSCOLUMNS Columns(Table, Opt, Trees, Rates);
  if (Opt.LoadModels) Table.Add("Model No", [&] { return IntCell(Rates.ModelNo); });
  if (Opt.ModelType() == MODEL_TYPE_CONTRAST)
    Columns.AddContrasts();
  else if (Opt.Model == MODEL_CON_REGRESSION)
    Columns.AddRegression();
  else
    Columns.AddRandomWalk();

  if (Opt.UseVarData) Table.Add("Var Data Site", [&] { return IntCell(Rates.VarDataSite); });
  for (const TRANSFORM& Transform : TRANSFORMS)
    if (Transform.Applies(Opt))
      Table.Add(Transform.Name, [&] { return RealCell(Rates.*Transform.Value, Decimals); });
  if (Opt.NodeBLData) Columns.AddNodeBLData();
  Table.Add(EstDataNames(Trees), [&] { return RealCells(Rates.EstData, Decimals); });
  if (Opt.Model == MODEL_CONTRAST_CORREL)
    for (const RECNODE& RecNode : Opt.RecNodes)
      for (int Site = 0; Site < Trees.NoOfSites; Site++) Columns.AddRecNode(RecNode, Site);
  if (Opt.UseKinetree) Table.Add("No VarRates", [&] { return IntCell(Rates.Kinetree.NoNodes()); });
}

}  // namespace cladovex
