/*
 * Reads the taxon data file into the trees and prepares it for the chosen model. LoadData splits
 * the file once and gives each taxon a numeric and a symbolic reading of the same tokens, because
 * the model plays no part at that point, then gathers the symbols in use. CheckDataWithModel tests
 * the symbolic reading when the model is discrete. SquashDep, RemoveConMissingData and
 * SetDataRegTC rework data that is already loaded, so they have to come after LoadData.
 */
#include "input/data.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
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

// The name at the front of a data line, which may be quoted as in the tree file, with the tokens
// after it in Words, as views of Line. None for a line without a word.
std::optional<std::string_view> DataLineName(std::string_view Line,
                                             std::vector<std::string_view>& Words,
                                             std::string& Quoted) {
  std::string_view Rest = TrimBlanks(Line);
  std::optional<std::string> Name = TakeQuotedName(Rest);
  // A quoted name counts only if the word ends with its closing quote. Otherwise the whole line is
  // split afresh, and the quote marks are ordinary characters of the first word.
  if (!Name || !EndsWord(Rest)) {
    SplitInto(Line, Words);
    if (Words.empty()) return std::nullopt;
    const std::string_view First = Words.front();
    Words.erase(Words.begin());
    return First;
  }
  SplitInto(Rest, Words);
  // The returned view points into the caller's string, so it holds only until the next call that
  // is given the same string.
  Quoted = std::move(*Name);
  return Quoted;
}

// Each taxon's tokens from the last line that names it, as views of the file's lines.
class DATATOKENS {
 public:
  DATATOKENS(const std::string& FileName, TREES& Trees);

  // None where no line names the taxon.
  std::span<const std::string_view> Of(const TAXA& Taxa) const {
    const size_t First = FirstOf[Taxa.Index];
    if (First == None) return {};
    // Every kept line has exactly Sites tokens, so the start is enough to find them all. With 3
    // sites, the second kept line has tokens 3 to 5.
    return std::span(Tokens).subspan(First, Sites);
  }

 private:
  static constexpr size_t None = SIZE_MAX;

  // Tokens holds views of this text, so the file must be kept as long as they are used.
  TEXTFILE File;
  std::vector<std::string_view> Tokens;  // every kept line's, one line after another
  std::vector<size_t> FirstOf;           // by TAXA::Index, where its line's tokens begin
  size_t Sites = 0;
};

// Sets the number of sites.
DATATOKENS::DATATOKENS(const std::string& FileName, TREES& Trees)
    : File(LoadTextFile(FileName, true)), FirstOf(Trees.NoOfTaxa(), None) {
  // Of two taxa of one name, the first is found.
  HASHINDEX IndexOfName(Trees.Taxa.size());
  const auto HashOf = [](std::string_view Name) { return std::hash<std::string_view>{}(Name); };
  // The index stores positions in Trees.Taxa, and the lambda compares the names themselves, as
  // different names can share a hash.
  for (const auto& Taxa : Trees.Taxa)
    IndexOfName.FindOrAdd(HashOf(Taxa->Name), Taxa->Index,
                          [&](int Other) { return Trees.Taxa[Other]->Name == Taxa->Name; });

  Trees.NoOfSites = Unset;
  std::vector<std::string_view> Words;
  std::string Quoted;
  for (int Line = 0; Line < File.NoOfLines(); Line++) {
    const std::optional<std::string_view> Named = DataLineName(File.Data[Line], Words, Quoted);
    const int LineSites = static_cast<int>(Words.size());
    // A name with no values after it is passed over like a blank line. If no other line gives its
    // taxon data, LoadData then stops the run.
    if (!Named || LineSites < 1) continue;
    const std::string_view Name = *Named;
    // The first line with values sets the count for the whole file, even if its name turns out to
    // match no taxon.
    if (Trees.NoOfSites == Unset) Trees.NoOfSites = LineSites;
    if (LineSites != Trees.NoOfSites)
      throw Fatal("Line %d has %d sites but was expecting %d\n", Line, LineSites, Trees.NoOfSites);

    const int Found =
        IndexOfName.Find(HashOf(Name), [&](int Other) { return Trees.Taxa[Other]->Name == Name; });
    if (Found == HASHINDEX::None) {
      Warn(Format("Could not find a matching taxa name for data point %s\n",
                  std::string(Name).c_str()));
      continue;
    }
    if (FirstOf[Found] != None)
      Warn(Format("Warrning: Taxa %s all ready had data, and will be over written\n",
                  std::string(Name).c_str()));
    // A second line for a taxon only moves the start to the new tokens. The old ones stay in
    // Tokens, unused, so the offsets of the other taxa remain valid.
    FirstOf[Found] = Tokens.size();
    Tokens.insert(Tokens.end(), Words.begin(), Words.end());
  }
  Sites = std::max(Trees.NoOfSites, 0);
}

// Stores one number per token so that positions match sites, with 0 for a token that is no number:
// `1.5 ? -` gives 1.5, 0, 0. A `*` or `-` marks the taxon for exclusion and `?` passes silently.
// The first other token that fails is only noted in NonNumber, since it may be a proper symbol for
// a discrete model.
void AddContinuousTaxaData(TAXA& Taxa, std::span<const std::string_view> Tokens, TREES& Trees) {
  Taxa.ConData.reserve(Tokens.size());
  for (const std::string_view Token : Tokens) {
    const std::optional<double> Value = ParseDouble(Token);
    const int Site = static_cast<int>(Taxa.ConData.size());
    Taxa.ConData.push_back(Value.value_or(0));
    if (Token == "*" || Token == "-")
      Taxa.Exclude = true;
    else if (!Value && Token != "?" && !Trees.NonNumber)
      Trees.NonNumber = DATATOKEN{Taxa.Name, Site, std::string(Token)};
  }
}

void AddDesTaxaData(TAXA& Taxa, std::span<const std::string_view> Tokens) {
  Taxa.DesDataChar.reserve(Tokens.size());
  Taxa.EstDataP.reserve(Tokens.size());
  for (const std::string_view Token : Tokens) {
    // One `?` anywhere makes the whole token unknown, so `0?` is stored as UnknownState and
    // flagged in EstDataP at the same site.
    const bool Estimate = Token.find('?') != std::string_view::npos;
    Taxa.EstDataP.push_back(Estimate);
    Taxa.DesDataChar.emplace_back(Estimate ? std::string_view(&UnknownState, 1) : Token);
  }
}

// A token may hold several symbols, so `01` adds both 0 and 1 if they are new.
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

// Leaves the message in a log named after the data file and then ends the run with it. Opening the
// log for writing would destroy an input of the same name, so it is first compared with the data
// file and each of OtherReads. On a match nothing is written, and the error says what the file
// holds.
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
  // `0` and `00` give 0, while `01` allows both states and gives UnknownState.
  return Token.find_first_not_of(Token[0]) == std::string::npos ? Token[0] : UnknownState;
}

}  // namespace

void LoadData(const std::string& FileName, TREES& Trees) {
  const DATATOKENS Data(FileName, Trees);
  for (const auto& Taxa : Trees.Taxa) {
    const std::span<const std::string_view> Tokens = Data.Of(*Taxa);
    // Each taxon in the trees must have data, whereas a line for a taxon that is not in the trees
    // only draws a warning.
    if (Tokens.empty()) throw Fatal("Could not load data for taxa %s\n", Taxa->Name.c_str());
    AddContinuousTaxaData(*Taxa, Tokens, Trees);
    AddDesTaxaData(*Taxa, Tokens);
  }
  BildSymbolList(Trees);
}

void CheckDataWithModel(const std::string& DataFN, TREES& Trees, MODEL Model,
                        std::span<const INPUTFILE> OtherReads) {
  if (GetModelType(Model) != MODEL_TYPE_DISCRETE) return;
  if (IsPairModel(Model)) {
    CheckDescData(Trees);
  } else {
    // The symbols were gathered in order of appearance. Sorting makes their order independent of
    // the order of lines in the file.
    std::ranges::sort(Trees.SymbolList);
    if (Trees.SymbolList.size() < 2) RefuseSingleState(DataFN, OtherReads);
  }
  // The covarion and heterogeneous models take branches of length 0 as they are.
  if (Model == MODEL_MULTISTATE || Model == MODEL_DISC_INDEP || Model == MODEL_DISC_DEP)
    SetMinBL(Trees);
}

void SquashDep(TREES& Trees) {
  for (const auto& Taxa : Trees.Taxa) {
    // Both traits must be read before the resize below drops the second one. The data needs at
    // least two sites here.
    Taxa->RealData = {BinarySymbol(Taxa->DesDataChar[0]), BinarySymbol(Taxa->DesDataChar[1])};
    // In the list's own storage, instead of a new list for each taxon.
    Taxa->DesDataChar.resize(1);
    Taxa->DesDataChar.front() = JointStates(Taxa->RealData[0], Taxa->RealData[1]);
  }
  Trees.NoOfSites = 1;
  Trees.NoOfStates = NoJointStates;
  Trees.SymbolList = "0123";
}

void RemoveConMissingData(TREES& Trees) {
  // The taxa are gathered first and removed in one call, as removing them inside the loop would
  // change the list being walked.
  std::vector<const TAXA*> Missing;
  for (const auto& Taxa : Trees.Taxa)
    if (Taxa->Exclude) Missing.push_back(Taxa.get());
  if (!RemoveTaxa(Trees, Missing)) throw Fatal("Too few taxa have a value for every site.\n");
}

// UnknownState counts as present in any list, which keeps it from being added as a state of its
// own.
bool IsSymbolInList(char Symbol, std::string_view List) {
  return Symbol == UnknownState || List.find(Symbol) != std::string_view::npos;
}

// Tokens `1`, `01` and `?` at a site give `01`: each symbol once, sorted, with the unknown state
// left out.
std::string FindSiteSymbols(const TREES& Trees, int Site) {
  std::string Symbols;
  for (const auto& Taxa : Trees.Taxa) AddNewSymbols(Symbols, Taxa->DesDataChar[Site]);
  std::ranges::sort(Symbols);
  return Symbols;
}

void SetDataRegTC(TREES& Trees) {
  for (const auto& Taxa : Trees.Taxa) {
    std::printf("%s\t", Taxa->Name.c_str());
    // Starts at 1, so site 0 keeps its value and is not printed. The later sites are set to 1 and
    // shown as 1.000000.
    for (int Site = 1; Site < Trees.NoOfSites; Site++) {
      Taxa->ConData[Site] = 1;
      std::printf("%f\t", Taxa->ConData[Site]);
    }
    std::printf("\n");
  }
}

}  // namespace cladovex
