/*
 * Searches the translate table of a trees block by number or by name, and writes the block out
 * again: first the heading with the table, then a line for each tree, then the closing word.
 */
#include "input/extras/rawtrees.h"

#include <algorithm>

namespace cladovex {

const TAXA* GetTaxaPtr(const NTREES& Trees, int No) {
  const auto Entry = std::ranges::find(Trees.Taxa, No, &TAXA::No);
  return Entry == Trees.Taxa.end() ? nullptr : Entry->get();
}

int GetTaxaNo(const NTREES& Trees, std::string_view Name) {
  const auto Entry = std::ranges::find(Trees.Taxa, Name, &TAXA::Name);
  return Entry == Trees.Taxa.end() ? Unset : (*Entry)->No;
}

std::optional<std::string> GetTaxaName(const NTREES& Trees, int No) {
  const TAXA* Entry = GetTaxaPtr(Trees, No);
  // Finding the number is not enough: an entry whose Index differs from its number yields nothing.
  if (Entry == nullptr || Entry->Index != No) return std::nullopt;
  return Entry->Name;
}

void PrintNTrees(OUTFILE& Out, const NTREES& Trees) {
  PrintNTreeHeadder(Out, Trees.Taxa);
  for (int TreeNo = 0; TreeNo < Trees.NoOfTrees(); TreeNo++) {
    const auto& [Name, Tree] = Trees.Trees[TreeNo];
    // A tree without a name is given its place in the sample, counted from 1.
    if (Name.empty())
      Out.Print("\t\ttree tree.%s = ", FormatTreeNo(TreeNo + 1, Trees.NoOfTrees()).c_str());
    else
      Out.Print("\t\ttree %s = ", Name.c_str());
    Out.Print("%s;\n", PrintNTree(Tree, *Tree.Root).c_str());
  }
  Out.Print("end;\n");
}

void SaveNTrees(const std::string& FileName, const NTREES& Trees) {
  OUTFILE Out = OpenWrite(FileName);
  PrintNTrees(Out, Trees);
  Out.Close();
}

}  // namespace cladovex
