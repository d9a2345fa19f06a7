/*
 * Registers the result columns of the discrete models, from the rates and the options' parameters
 * to the state probabilities of the root and the reported nodes. The cells are functions that read
 * the records when a line is made, so a line belongs to the latest evaluation of Rates. Names are
 * made once, at registration, and values anew for each line. The two must agree in number and
 * order: TABLE::Line throws on a wrong number, but a wrong order would pass unnoticed.
 */
#include <algorithm>

#include "inference/results/columns.h"
#include "likelihood/discrete/partials.h"
#include "likelihood/discrete/pruning.h"

namespace cladovex {
namespace {

// Two traits evolve independently when each changes at the same rate in both states of the other:
// q12 = q34, q13 = q24, q21 = q43 and q31 = q42.
const char* RJModelType(const RATES& Rates) {
  // FullRates runs q12, q13, q21, q24, q31, q34, q42, q43, so Q[0] == Q[5] is q12 = q34. The
  // comparison is exact: rates that differ in the last digit count as dependent.
  const std::vector<double>& Q = Rates.FullRates;
  return Q[0] == Q[5] && Q[1] == Q[3] && Q[2] == Q[7] && Q[4] == Q[6] ? "I" : "D";
}

void AddJumpColumns(TABLE& Table, const OPTIONS& Opt, const RATES& Rates) {
  Table.Add("No Off Parmeters", [&] { return IntCell(Rates.NoOfRJRates); });
  Table.Add("No Off Zero",
            [&] { return IntCell(std::ranges::count(Rates.MappingVect, ZeroGroup)); });
  // One entry per rate, each with a blank after it: groups 0, 0, ZeroGroup and 1 read '0 0 Z 1.
  Table.Add("Model string", [&] {
    std::string Text = "'";  // keeps a spreadsheet from reading it as a number
    for (const int Group : Rates.MappingVect)
      Text += Group == ZeroGroup ? "Z " : Format("%d ", Group);
    return Text;
  });
  if (Opt.Model == MODEL_DISC_DEP) Table.Add("Dep / InDep", [&] { return RJModelType(Rates); });
}

void AddHeteroColumns(TABLE& Table, const std::vector<int>& Map) {
  Table.Add("No Indep", [&] { return IntCell(std::ranges::count(Map, 0)); });
  Table.Add("No Dep", [&] { return IntCell(std::ranges::count(Map, 1)); });
  Table.Add("Map", [&] {
    std::string Text;
    for (const int Model : Map) Text += Format(Text.empty() ? "%d" : ",%d", Model);
    return Text;
  });
}

CELLS NodeStateNames(const OPTIONS& Opt, const TREES& Trees, const char* Node, int Site) {
  CELLS Names;
  const auto AddJointStates = [&](const char* Half) {
    for (const char* State : {"0,0", "0,1", "1,0", "1,1"})
      Names.push_back(Format("%s - %sP(%s)", Node, Half, State));
  };
  if (Opt.Model == MODEL_DISC_INDEP || Opt.Model == MODEL_DISC_DEP) {
    AddJointStates("");
  } else if (Opt.Model == MODEL_DISC_COVARION) {
    AddJointStates("I ");
    AddJointStates("D ");
  } else {
    for (const char Symbol : Trees.Pruning.Sites[Site].Symbols)
      Names.push_back(Trees.NoOfSites == 1 && !Opt.NOSPerSite
                          ? Format("%s P(%c)", Node, Symbol)
                          : Format("%s - S(%d) - P(%c)", Node, Site, Symbol));
  }
  return Names;
}

// The probabilities of a reported node's states, given the data below it. Under the covarion
// switch, the two halves are summed.
std::vector<double> NodeStateProbs(const OPTIONS& Opt, const TREES& Trees, const RATES& Rates,
                                   int No, int Site) {
  const std::vector<double> Partial = SetQuadDoubleNodeRec(Trees, No, Site);
  std::vector<double> Probs(Opt.UseCovarion ? Partial.size() / 2 : Partial.size());
  double Total = 0;
  for (int State = 0; State < std::ssize(Partial); State++) {
    const double Weight =
        Partial[State] * StateWeight(Opt, Rates, Trees.Pruning.Sites[Site], State);
    // The remainder folds the second half onto the first. Four weights 0.2, 0.1, 0.2 and 0.3 under
    // the switch become 0.4 and 0.4, and division by the total of 0.8 makes each 0.5. Without the
    // switch each state keeps its own place.
    Probs[State % Probs.size()] += Weight;
    Total += Weight;
  }
  for (double& Prob : Probs) Prob /= Total;
  return Probs;
}

void AddNodeColumns(TABLE& Table, const OPTIONS& Opt, const TREES& Trees, const RATES& Rates) {
  // Number 0 is the root and number 1 the first entry of RecNodes. ReportedNode and
  // SetQuadDoubleNodeRec are given the same numbers.
  for (int No = 0; No <= std::ssize(Opt.RecNodes); No++) {
    const char* Name = No == 0 ? "Root" : Opt.RecNodes[No - 1].Name.c_str();
    // No and Site are captured by value, since the loops have ended when a line is made. The cells
    // stay empty, and show "--", after a failed evaluation or when the tree has no such node.
    for (int Site = 0; Site < Trees.NoOfSites; Site++)
      Table.Add(NodeStateNames(Opt, Trees, Name, Site), [&, No, Site] {
        if (Rates.Lh == Impossible || !ReportedNode(Opt, Trees, Rates.TreeNo, No)) return CELLS();
        return RealCells(NodeStateProbs(Opt, Trees, Rates, No, Site));
      });
  }
}

}  // namespace

void AddDiscreteColumns(TABLE& Table, const OPTIONS& Opt, const TREES& Trees, const RATES& Rates) {
  // Value has to be a field that outlives the table, because the column keeps a reference to it; a
  // temporary would be gone before the first line.
  const auto AddReal = [&](const char* Name, const double& Value) {
    Table.Add(Name, [&Value] { return RealCell(Value); });
  };

  if (Opt.UseRJMCMC) AddJumpColumns(Table, Opt, Rates);
  if (Opt.LoadModels) Table.Add("Model No", [&] { return IntCell(Rates.ModelNo); });
  // Under either option only the first rate is shown, and "R Model" is the name if both are on.
  // Otherwise RateName must have one name per entry of FullRates.
  if (Opt.UseRModel || Opt.NOSPerSite)
    Table.Add(Opt.UseRModel ? "R Model" : "Mue", [&] { return RealCell(Rates.FullRates[0]); });
  else
    Table.Add(Opt.RateName, [&] { return RealCells(Rates.FullRates); });
  if (Opt.UseCovarion) {
    AddReal("Covar On to Off", Rates.CVOnOff);
    AddReal(" Covar Off to On", Rates.CVOffOn);
  }
  if (Opt.Model == MODEL_DISC_HETERO) AddHeteroColumns(Table, Rates.Hetero.Map);
  if (Opt.UseKappa) AddReal("Kappa", Rates.Kappa);
  if (Opt.UseGamma) AddReal("Gamma", Rates.Gamma);

  Table.Add(EstDataNames(Trees), [&] {
    CELLS Symbols;
    // EstDescData holds indices into each value's own symbols. The 1 makes a string of one
    // character from the symbol.
    for (size_t No = 0; No < Trees.EstValues.size(); No++)
      Symbols.emplace_back(1, EstSymbols(Opt, Trees, Trees.EstValues[No])[Rates.EstDescData[No]]);
    return Symbols;
  });
  AddNodeColumns(Table, Opt, Trees, Rates);
}

}  // namespace cladovex
