/*
 * Asks on standard output for the model and the analysis, and reads the answers from the stream
 * the caller passes. ModelObjection holds the tests of data against model: the menu leaves out the
 * entries it objects to, and a typed number goes through it again, since a hidden entry can still
 * be typed. A refused model brings the menu back, but a whole number outside the range of models
 * ends the run.
 */
#include "input/menus.h"

#include <array>
#include <cstdio>
#include <string>

#include "foundation/errors.h"
#include "foundation/format.h"
#include "foundation/genlib.h"
#include "input/console.h"

namespace cladovex {
namespace {

// In the order of MODEL. The heterogeneous model can be chosen, but is not offered.
constexpr std::array MENUENTRIES = {
    "MultiState",
    "Discrete: Independent",
    "Discrete: Dependant",
    "Continuous: Random Walk (Model A)",
    "Continuous: Directional (Model B)",
    "Continuous: Regression",
    "Independent Contrast",
    "Independent Contrast: Correlation",
    "Independent Contrast: Regression",
    "Discrete: Covarion",
};

// Has to be caught before IntToModel, which would end the run on it.
constexpr int ShowMenuAgain = -1;

// Where the first state beyond the first two stands, which the counts alone do not tell.
std::string WhereThirdState(const TREES& Trees) {
  for (const auto& Taxa : Trees.Taxa)
    for (int Site = 0; Site < Trees.NoOfSites; Site++) {
      // Reads SymbolList[2], so it is called only when there are more than two states. The search
      // goes taxon by taxon, and sites count from 0 here but from 1 in the message.
      const std::string& Token = Taxa->DesDataChar[Site];
      for (const char Symbol : Token)
        if (Symbol == Trees.SymbolList[2])
          return Format("Taxa %s has a third state at site %d: %c%s, after %c and %c.\n",
                        Taxa->Name.c_str(), Site + 1, Symbol,
                        Token.size() == 1 ? "" : (" in " + Token).c_str(), Trees.SymbolList[0],
                        Trees.SymbolList[1]);
    }
  return "";
}

// Why the data do not allow the model; empty when they do.
std::string ModelObjection(const TREES& Trees, MODEL Model) {
  if (IsPairModel(Model) && (Trees.NoOfSites != 2 || Trees.NoOfStates != 2))
    return Format(
        "%sDiscrete analisis requiers two two state characters\n"
        "There are %d states and %d sites in the current data set.\n",
        Trees.NoOfStates > 2 ? WhereThirdState(Trees).c_str() : "", Trees.NoOfStates,
        Trees.NoOfSites);
  // The tests below are about numeric data, so a discrete model must leave before them.
  if (GetModelType(Model) == MODEL_TYPE_DISCRETE) return "";

  if (const std::optional<DATATOKEN>& Token = Trees.NonNumber)
    return Format(
        "Taxa %s has %s at site %d, which is not a number.\nModel requires continues data.\n",
        Token->Taxa.c_str(), Token->Token.c_str(), Token->Site + 1);
  if ((Model == MODEL_CON_REGRESSION || Model == MODEL_CONTRAST_REG) && Trees.NoOfSites < 2)
    return "Regression, requires two or more sites.\n";
  if (GetModelType(Model) == MODEL_TYPE_CONTRAST && EstData(Trees))
    return "Currently estimating unknown data values is not supported in independent contrast "
           "methods, please use the continues models.\n";
  return "";
}

void PrintModelChoic(const TREES& Trees) {
  std::printf("Please select the model of evolution to use.\n");
  // Entries keep their numbers when others are hidden: without 2 and 3, the list goes from 1 to 4.
  for (int MenuNo = 1; MenuNo <= std::ssize(MENUENTRIES); MenuNo++)
    if (ModelObjection(Trees, IntToModel(MenuNo)).empty())
      std::printf("%d)\t%s\n", MenuNo, MENUENTRIES[MenuNo - 1]);
}

}  // namespace

MODEL IntToModel(int MenuNo) {
  // The bound is MODELNAMES, not MENUENTRIES, so that a model missing from the menu can still be
  // typed. The cast needs MODEL to count from 0 in menu order.
  if (MenuNo < 1 || MenuNo > std::ssize(MODELNAMES)) throw Fatal("Unkown model\n");
  return static_cast<MODEL>(MenuNo - 1);
}

bool ValidModelChoice(const TREES& Trees, MODEL Model) {
  const std::string Objection = ModelObjection(Trees, Model);
  // Printed through "%s" because the text may hold taxon names, in which a percent sign would be
  // read as a format.
  std::printf("%s", Objection.c_str());
  return Objection.empty();
}

std::optional<MODEL> GetModelChoice(const TREES& Trees, std::istream& In) {
  const std::string Line = ReadAnswer(In, "Fatal error Reading model choice\n");
  if (!IsValidInt(Line)) {
    std::printf("%s is not a valid model choice\n", Line.c_str());
    return std::nullopt;
  }

  // Digits too large for an int become 0, on which IntToModel ends the run.
  const int MenuNo = ParseInt(Line).value_or(0);
  if (MenuNo == ShowMenuAgain) return std::nullopt;
  const MODEL Model = IntToModel(MenuNo);
  if (!ValidModelChoice(Trees, Model)) return std::nullopt;
  return Model;
}

MODEL GetModel(const TREES& Trees, std::istream& In) {
  while (true) {
    PrintModelChoic(Trees);
    if (const std::optional<MODEL> Model = GetModelChoice(Trees, In)) return *Model;
  }
}

ANALYSIS GetAnalsis(std::istream& In) {
  while (true) {
    std::printf("Please select the analysis method to use.\n1)\tMaximum Likelihood.\n2)\tMCMC\n");
    std::string Line = ReadAnswer(In);
    while (Line.starts_with('#')) Line = ReadAnswer(In);

    const WORDS Words = MakeArgv(Line);
    // The answer must be one word: "1 2" is an unknown choice and shows the menu again.
    const std::optional<int> Choice = Words.size() == 1 ? ParseInt(Words[0]) : std::nullopt;
    if (Choice == 1) return ANALYSIS_ML;
    if (Choice == 2) return ANALYSIS_MCMC;
    std::printf("Unknown choice: %s\n\n", Line.c_str());
  }
}

}  // namespace cladovex
