#include "input/treepasser.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "foundation/errors.h"
#include "foundation/format.h"
#include "foundation/genlib.h"
#include "foundation/textfile.h"
#include "input/names.h"
#include "input/newick.h"
#include "records/walks.h"

namespace cladovex {
namespace {

// The lines that are still to be read.
using LINES = std::span<const std::string_view>;

[[noreturn]] void Refuse(const std::string& Reason) { throw Fatal("Err: %s\n", Reason.c_str()); }

bool IsNexusTag(std::string_view Line) {
  std::string Tag(Line);
  std::erase_if(Tag, [](char Char) { return Char == ';' || Char == ' ' || Char == '\t'; });
  return MakeUpper(Tag) == "#NEXUS";
}

WORDS Keywords(std::string_view Line) {
  return MakeArgv(MakeUpper(RemoveChar(';', RemoveChar(',', std::string(Line)))));
}
bool IsBeginTrees(std::string_view Line) { return Keywords(Line) == WORDS{"BEGIN", "TREES"}; }
bool IsTranslate(std::string_view Line) { return Keywords(Line) == WORDS{"TRANSLATE"}; }

// The lines from the first wanted one on.
LINES SkipTo(LINES Lines, std::predicate<std::string_view> auto IsWanted, const char* IfAbsent) {
  const auto Found = std::ranges::find_if(Lines, IsWanted);
  if (Found == Lines.end()) Refuse(IfAbsent);
  return {Found, Lines.end()};
}

void AddTaxa(NTREES& Trees, std::string_view Number, std::string_view AfterNo) {
  auto Taxa = std::make_unique<TAXA>();
  Taxa->Index = Trees.NoOfTaxa();
  Taxa->Name = EntryName(AfterNo);

  const std::optional<int> No = ParseInt(Number);
  if (!No)
    Refuse(Format("Taxa %s has a taxa number (%s) that is out of range", Taxa->Name.c_str(),
                  std::string(Number).c_str()));
  Taxa->No = *No;
  Trees.Taxa.push_back(std::move(Taxa));
}

// Reads the translate table, and returns the lines after it. Each line is split once, into views.
LINES ProcessTaxa(NTREES& Trees, LINES Lines) {
  for (size_t Line = 0; Line < Lines.size(); Line++) {
    const auto [First, Rest] = FirstWordAndRest(Lines[Line]);
    if (First.empty()) continue;
    if (!Rest.empty() && IsValidInt(First)) AddTaxa(Trees, First, Rest);
    // The entry's last word ends with ";", or the line is a ";" alone.
    const std::string_view Last = Rest.empty() ? First : Rest;
    if (Last.ends_with(';') || (Rest.empty() && First.starts_with(';')))
      return Lines.subspan(Line + 1);
  }
  Refuse("The translate block of the tree file has no end.");
}

// Checks the translate table, and returns it in the form that tips are looked up in.
TAXABYNO TaxaOK(const NTREES& Trees) {
  if (Trees.NoOfTaxa() < 2) Refuse("Must have more than 1 taxa");

  TAXABYNO ByNo(Trees.Taxa);
  const TAXA* Earlier = nullptr;  // the first entry whose number is used again
  const TAXA* Later = nullptr;
  for (const auto& Taxa : Trees.Taxa) {
    const TAXA* Entry = ByNo.Add(*Taxa);
    if (Entry == nullptr || (Earlier != nullptr && Earlier->Index <= Entry->Index)) continue;
    Earlier = Entry;
    Later = Taxa.get();
  }
  if (Earlier != nullptr)
    Refuse(Format("Taxa %s and %s have the same taxa number %d\n", Later->Name.c_str(),
                  Earlier->Name.c_str(), Earlier->No));

  for (const auto& Taxa : Trees.Taxa)
    if (Taxa->No < 0)
      Refuse(Format("Taxa %s has a taxa number (%d) less than 0", Taxa->Name.c_str(), Taxa->No));
  return ByNo;
}

bool IsValidTreeTag(std::string_view Word) {
  const std::string Tag = MakeLower(std::string(Word));
  return Tag == "tree" || Tag == "utree" || Tag == "rtree";
}

bool IsEndOfBlock(std::string_view Line) {
  const WORDS Words = Keywords(Line);
  return Words == WORDS{"END"} || Words == WORDS{"ENDBLOCK"};
}

bool HasBlank(std::string_view Text) { return std::ranges::any_of(Text, IsSpace); }

// Whether a tree statement follows one of the ";" in Text.
bool HoldsAnotherTree(std::string_view Text) {
  for (size_t End = Text.find(';'); End != std::string_view::npos; End = Text.find(';', End + 1)) {
    const WORDS Words = MakeArgv(Text.substr(End + 1), 2);
    if (!Words.empty() && IsValidTreeTag(Words[0])) return true;
  }
  return false;
}

void CheckBrackets(std::string_view String, int TreeNo, int LineNo) {
  const int Opening = CountChar(String, '(');
  const int Closing = CountChar(String, ')');
  if (Opening == Closing) return;
  // A string that stops short of its last ")" and of the ";" after it goes on on the next line.
  const std::string Broken =
      Opening > Closing && !String.ends_with(';')
          ? Format(
                "Err: The tree on line %d ends with its line, before its brackets close: a tree "
                "string must stand whole on one line.\n",
                LineNo)
          : "";
  throw Fatal(
      "%sTree no (%d) has %d opening brackets and %d closing brackets.\n"
      "Brackets must be balanced\n",
      Broken.c_str(), TreeNo, Opening, Closing);
}

// "TAG [*] NAME = STRING" with the tag stepped over, where NAME may be quoted and the blanks around
// "=" may be left out.
void AddTree(NTREES& Trees, const TAXABYNO& Taxa, std::string_view Statement, int LineNo,
             std::string_view Line) {
  std::string_view Rest = TrimBlanks(Statement);
  if (Rest.starts_with("* ") || Rest.starts_with("*\t")) Rest = TrimBlanks(Rest.substr(1));
  std::optional<std::string> Name = TakeQuotedName(Rest);
  if (!Name) {
    const size_t End = std::min({Rest.find('='), Rest.find_first_of(" \t\v\f"), Rest.size()});
    Name = std::string(Rest.substr(0, End));
    Rest.remove_prefix(End);
  }
  Rest = TrimBlanks(Rest);
  if (Name->empty() || !Rest.starts_with('='))
    Refuse(Format("Line %d is not a tree of the form \"tree NAME = (...);\": %s", LineNo,
                  std::string(TrimBlanks(Line)).c_str()));

  const std::string_view String = TrimBlanks(Rest.substr(1));
  if (String.empty())
    Refuse(
        Format("The tree on line %d has nothing after its \"=\": a tree string must stand "
               "whole on one line with its name.",
               LineNo));
  if (HoldsAnotherTree(String))
    Refuse(Format("Line %d holds more than one tree: each tree must stand on a line of its own.",
                  LineNo));
  if (HasBlank(String))
    Refuse(
        Format("The tree on line %d has a blank in its tree string: a tree string must stand "
               "whole on one line, with no blank in it.",
               LineNo));
  CheckBrackets(String, Trees.NoOfTrees(), LineNo);
  Trees.Trees.push_back({*Name, PassTree(String, Taxa, Trees.NoOfTrees())});
}

// The trees block runs to its end line, and may be followed by other blocks, whose lines are not
// read; a tree after it still counts, as it did in files that join the trees of several runs.
void GetTrees(NTREES& Trees, const TAXABYNO& Taxa, const TEXTFILE& File, LINES Lines) {
  bool InBlock = true;
  for (const std::string_view& Line : Lines) {
    const int LineNo = File.LineNos[&Line - File.Data.data()];
    const auto [Tag, Statement] = FirstWordAndRest(Line);
    if (!Tag.empty() && IsValidTreeTag(Tag))
      AddTree(Trees, Taxa, Statement, LineNo, Line);
    else if (InBlock && IsEndOfBlock(Line))
      InBlock = false;
    else if (InBlock && !Keywords(Line).empty())
      Refuse(Format("Line %d of the trees block is neither a tree nor its \"end;\": %s", LineNo,
                    std::string(TrimBlanks(Line)).c_str()));
  }
}

}  // namespace

NTREES LoadNTrees(const std::string& FileName) {
  const TEXTFILE File = LoadTextFile(FileName, true);
  LINES Lines = SkipTo(File.Data, IsNexusTag, "Tree file does not have a valid nexus tag.\n");
  Lines = SkipTo(Lines, IsBeginTrees, "Tree file does not have a trees block.");
  Lines = SkipTo(Lines, IsTranslate, "Tree file does not have a translate line.");

  NTREES Trees;
  Lines = ProcessTaxa(Trees, Lines);
  GetTrees(Trees, TaxaOK(Trees), File, Lines);
  return Trees;
}

std::string PrintNTree(const TREE& Tree, const NODE& Top) {
  const std::string Text = TreeString(Tree, Top, /*Decimals=*/6);
  return !Top.HasLength() ? Text : Text + Format(":%f", Top.Length());
}

void PrintNTreeHeadder(OUTFILE& Out, std::span<const std::unique_ptr<TAXA>> Taxa) {
  Out.Print("#NEXUS\nbegin trees;\n\ttranslate\n");
  for (const auto& Entry : Taxa) {
    Out.Print("\t\t%d %s%c\n", Entry->No, EntryText(Entry->Name).c_str(),
              Entry == Taxa.back() ? ';' : ',');
  }
}

std::string FormatTreeNo(int TreeNo, int NoOfTrees) {
  return FormatInt(TreeNo, static_cast<int>(std::to_string(NoOfTrees).size()));
}

}  // namespace cladovex
