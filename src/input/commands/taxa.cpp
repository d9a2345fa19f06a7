/*
 * Lists the taxa of the trees, removes some of them, and adds errors read from a file. Words are
 * first resolved to pointers into the trees' own list of taxa, and the tree editing functions then
 * do the work. Removal can make the stored nodes of interest out of date, so they are cleared
 * whenever the number of taxa has dropped.
 */
#include "input/commands/taxa.h"

#include <algorithm>
#include <cstdio>

#include "foundation/genlib.h"
#include "foundation/textfile.h"
#include "input/treeedit.h"

namespace cladovex {
namespace {

void LineAddErr(TREES& Trees, std::string_view Line) {
  const WORDS Words = MakeArgv(Line);
  if (Words.empty()) return;
  if (Words.size() != 2)
    Refuse(
        "AddErr: %s is not a valid line.\n"
        "AddErr: Each line should contain a  taxa name and standard error.\n",
        std::string(Line).c_str());
  const TAXA* Taxa = GetTaxaFromName(Trees, Words[0]);
  if (Taxa == nullptr) Refuse("AddErr: %s is an invalid taxa name\n", Words[0].c_str());
  const std::optional<double> Err = ParseDecimal(Words[1]);
  if (!Err) Refuse("AddErr: Could not convert %s to a valid error\n", Words[1].c_str());
  // Both words have been resolved by now, so a line that is refused adds nothing.
  AddTaxaErr(Trees, *Taxa, *Err);
}

}  // namespace

const TAXA* GetTaxaFromNameNo(const TREES& Trees, const std::string& Word) {
  if (!IsValidInt(Word)) return GetTaxaFromName(Trees, Word);
  // A word written as an integer that does not fit an int gives null and is not tried again as a
  // name.
  const std::optional<int> No = ParseInt(Word);
  return No ? GetTaxaFromID(Trees, *No) : nullptr;
}

void PrintTaxaInfo(OPTIONS& Opt, ARGS) {
  std::printf("Taxa Info\n");
  for (const auto& Taxa : Opt.Trees->Taxa)
    std::printf("    %-5d%s\n", Taxa->No, Taxa->Name.c_str());
}

void ExcludeTaxa(OPTIONS& Opt, ARGS Args) {
  if (Args.empty())
    Refuse("The exclude taxa (et) command requires one or more taxa names or numbers\n");
  // The list ends at the first word that names no remaining taxon; those before it still go.
  std::vector<const TAXA*> List;
  for (const std::string& Word : Args) {
    const TAXA* Taxa = GetTaxaFromNameNo(*Opt.Trees, Word);
    // A repeated taxon ends the list too. For `3 5 3 7` with known numbers the list holds 3 and 5,
    // and the refusal at the end names Args[2], the second 3.
    if (Taxa == nullptr || std::ranges::count(List, Taxa) > 0) break;
    List.push_back(Taxa);
  }
  const int Before = Opt.Trees->NoOfTaxa();
  // An empty list counts as done, so that an unknown first word still reaches the refusal below.
  const bool Done = List.empty() || RemoveTaxa(*Opt.Trees, List);
  // The nodes of interest were found in the trees as they were, but a refusal that removed
  // nothing must not cost them.
  if (Opt.Trees->NoOfTaxa() < Before) Opt.RecNodes.clear();
  if (!Done) return;
  if (List.size() < Args.size())
    Refuse("Paramiter %s cannot be converted to a valid taxa number of name\n",
           Args[List.size()].c_str());
}

void LoadAddErr(OPTIONS& Opt, ARGS Args) {
  if (Args.size() != 1)
    Refuse(
        "AddErr requires one parameter, a file with taxa names and error.\n"
        "File names cannot contain spaces.\n");
  const TEXTFILE File = LoadTextFile(Args[0], false);
  // Each line is attempted on its own, so errors added by earlier lines stay when a later line is
  // refused.
  for (const std::string_view Line : File.Data) Attempt([&] { LineAddErr(*Opt.Trees, Line); });
  Opt.AddErrFNs.push_back(Args[0]);
}

}  // namespace cladovex
