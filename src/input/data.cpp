#include "input/data.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "foundation/errors.h"
#include "foundation/format.h"
#include "foundation/genlib.h"
#include "foundation/hashindex.h"
#include "foundation/paths.h"
#include "foundation/textfile.h"
#include "input/names.h"
#include "input/treeedit.h"
#include "input/trees.h"

namespace cladovex {
namespace {

// A line is read as symbols and as numbers, and each reading reports it.
void Warn(const std::string& Warning) { std::printf("%s%s", Warning.c_str(), Warning.c_str()); }

// The name at the front of a data line, which may be quoted as in the tree file, and the tokens.
WORDS DataLineWords(std::string_view Line) {
  std::string_view Rest = TrimBlanks(Line);
  const std::optional<std::string> Name = TakeQuotedName(Rest);
  if (!Name || !EndsWord(Rest)) return MakeArgv(Line);
  WORDS Words = MakeArgv(Rest);
  Words.insert(Words.begin(), *Name);
  return Words;
}

// The tokens of each taxon's last line, in the order of TREES::Taxa. Sets the number of sites.
std::vector<WORDS> LoadTaxaData(const std::string& FileName, TREES& Trees) {
  // Of two taxa of one name, the first is found.
  HASHINDEX IndexOfName(Trees.Taxa.size());
  const auto HashOf = [](std::string_view Name) { return std::hash<std::string_view>{}(Name); };
  for (const auto& Taxa : Trees.Taxa)
    IndexOfName.FindOrAdd(HashOf(Taxa->Name), Taxa->Index,
                          [&](int Other) { return Trees.Taxa[Other]->Name == Taxa->Name; });

  const TEXTFILE File = LoadTextFile(FileName, true);
  std::vector<WORDS> Tokens(Trees.NoOfTaxa());
  Trees.NoOfSites = Unset;
  for (int Line = 0; Line < File.NoOfLines(); Line++) {
    const WORDS Words = DataLineWords(File.Data[Line]);
    const int Sites = static_cast<int>(Words.size()) - 1;
    if (Sites < 1) continue;
    if (Trees.NoOfSites == Unset) Trees.NoOfSites = Sites;
    if (Sites != Trees.NoOfSites)
      throw Fatal("Line %d has %d sites but was expecting %d\n", Line, Sites, Trees.NoOfSites);

    const char* Name = Words[0].c_str();
    const int Found = IndexOfName.Find(
        HashOf(Words[0]), [&](int Other) { return Trees.Taxa[Other]->Name == Words[0]; });
    if (Found == HASHINDEX::None) {
      Warn(Format("Could not find a matching taxa name for data point %s\n", Name));
      continue;
    }
    WORDS& Row = Tokens[Found];
    if (!Row.empty())
      Warn(Format("Warrning: Taxa %s all ready had data, and will be over written\n", Name));
    Row.assign(Words.begin() + 1, Words.end());
  }
  return Tokens;
}

void AddContinuousTaxaData(TAXA& Taxa, const WORDS& Tokens, TREES& Trees) {
  for (const std::string& Token : Tokens) {
    const std::optional<double> Value = ParseDouble(Token);
    const int Site = static_cast<int>(Taxa.ConData.size());
    Taxa.ConData.push_back(Value.value_or(0));
    if (Token == "*" || Token == "-")
      Taxa.Exclude = true;
    else if (!Value && Token != "?" && !Trees.NonNumber)
      Trees.NonNumber = DATATOKEN{Taxa.Name, Site, Token};
  }
}

void AddDesTaxaData(TAXA& Taxa, WORDS Tokens) {
  for (std::string& Token : Tokens) {
    const bool Estimate = Token.find('?') != std::string::npos;
    Taxa.EstDataP.push_back(Estimate);
    if (Estimate) Token = UnknownState;
  }
  Taxa.DesDataChar = std::move(Tokens);
}

void AddNewSymbols(std::string& Symbols, std::string_view Token) {
  for (const char Symbol : Token)
    if (!IsSymbolInList(Symbol, Symbols)) Symbols += Symbol;
}

void BildSymbolList(TREES& Trees) {
  for (const auto& Taxa : Trees.Taxa)
    for (const std::string& Token : Taxa->DesDataChar) AddNewSymbols(Trees.SymbolList, Token);
  Trees.NoOfStates = static_cast<int>(Trees.SymbolList.size());
}

void CheckDescData(const TREES& Trees) {
  for (const auto& Taxa : Trees.Taxa)
    for (int Site = 0; Site < Trees.NoOfSites; Site++)
      if (Taxa->DesDataChar[Site].find_first_not_of("01-") != std::string::npos)
        throw Fatal(
            "Taxa %s has invalid discrete data for site %d.\n"
            "Only 0,1 and - are valid discrete data character.\n",
            Taxa->Name.c_str(), Site + 1);
}

[[noreturn]] void RefuseSingleState(const std::string& DataFN,
                                    std::span<const INPUTFILE> OtherReads) {
  const std::string Message =
      Format("There has to be more then one state in file %s\n", DataFN.c_str());
  const std::string LogFN = DataFN + LogSuffix;
  const auto Refuse = [&](const char* Holds) {
    throw Fatal("%sCould not open file %s for writting, as it holds the %s\n", Message.c_str(),
                LogFN.c_str(), Holds);
  };
  if (SameFile(LogFN, DataFN)) Refuse("data");
  for (const auto& [Name, Holds] : OtherReads)
    if (SameFile(LogFN, Name)) Refuse(Holds);
  OUTFILE Log = OpenWrite(LogFN);
  Log.Write(Message);
  Log.Close();
  throw Fatal("%s", Message.c_str());
}

// A token of a binary trait as one symbol: unknown unless it allows a single state.
char BinarySymbol(const std::string& Token) {
  return Token.find_first_not_of(Token[0]) == std::string::npos ? Token[0] : UnknownState;
}

}  // namespace

void LoadData(const std::string& FileName, TREES& Trees) {
  std::vector<WORDS> Rows = LoadTaxaData(FileName, Trees);
  for (const auto& Taxa : Trees.Taxa) {
    WORDS& Tokens = Rows[Taxa->Index];
    if (Tokens.empty()) throw Fatal("Could not load data for taxa %s\n", Taxa->Name.c_str());
    AddContinuousTaxaData(*Taxa, Tokens, Trees);
    AddDesTaxaData(*Taxa, std::move(Tokens));
  }
  BildSymbolList(Trees);
}

void CheckDataWithModel(const std::string& DataFN, TREES& Trees, MODEL Model,
                        std::span<const INPUTFILE> OtherReads) {
  if (GetModelType(Model) != MODEL_TYPE_DISCRETE) return;
  if (IsPairModel(Model)) {
    CheckDescData(Trees);
  } else {
    std::ranges::sort(Trees.SymbolList);
    if (Trees.SymbolList.size() < 2) RefuseSingleState(DataFN, OtherReads);
  }
  // The covarion and heterogeneous models take branches of length 0 as they are.
  if (Model == MODEL_MULTISTATE || Model == MODEL_DISC_INDEP || Model == MODEL_DISC_DEP)
    SetMinBL(Trees);
}

void SquashDep(TREES& Trees) {
  for (const auto& Taxa : Trees.Taxa) {
    Taxa->RealData = {BinarySymbol(Taxa->DesDataChar[0]), BinarySymbol(Taxa->DesDataChar[1])};
    Taxa->DesDataChar = {JointStates(Taxa->RealData[0], Taxa->RealData[1])};
  }
  Trees.NoOfSites = 1;
  Trees.NoOfStates = NoJointStates;
  Trees.SymbolList = "0123";
}

void RemoveConMissingData(TREES& Trees) {
  std::vector<const TAXA*> Missing;
  for (const auto& Taxa : Trees.Taxa)
    if (Taxa->Exclude) Missing.push_back(Taxa.get());
  if (!RemoveTaxa(Trees, Missing)) throw Fatal("Too few taxa have a value for every site.\n");
}

bool IsSymbolInList(char Symbol, std::string_view List) {
  return Symbol == UnknownState || List.find(Symbol) != std::string_view::npos;
}

std::string FindSiteSymbols(const TREES& Trees, int Site) {
  std::string Symbols;
  for (const auto& Taxa : Trees.Taxa) AddNewSymbols(Symbols, Taxa->DesDataChar[Site]);
  std::ranges::sort(Symbols);
  return Symbols;
}

void SetDataRegTC(TREES& Trees) {
  for (const auto& Taxa : Trees.Taxa) {
    std::printf("%s\t", Taxa->Name.c_str());
    for (int Site = 1; Site < Trees.NoOfSites; Site++) {
      Taxa->ConData[Site] = 1;
      std::printf("%f\t", Taxa->ConData[Site]);
    }
    std::printf("\n");
  }
}

}  // namespace cladovex
