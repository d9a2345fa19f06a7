/*
 * Looks up taxa by name and checks a precision word, handing the work to the shared look-up and
 * parsing functions and passing their failures on as Unset or nothing.
 */
#include "input/extras/optionutils.h"

#include <cstdio>

#include "input/commands/arguments.h"
#include "records/extras/taxatools.h"
#include "records/options.h"

namespace cladovex {

int GetTaxaNoFormName(const TREES& Trees, const std::string& Name) {
  const TAXA* Taxa = GetTaxaFromName(Trees, Name);
  return Taxa ? Taxa->No : Unset;
}

int GetVarDataTaxaPos(const TREES& Trees, const std::string& Name) {
  return GetTaxaPos(Trees, Name);
}

std::optional<int> SetPrecision(const std::string& Word) {
  // The bound is inclusive, so adding 1 makes a word equal to OPTIONS::Precision fail too.
  const std::optional<int> Bits = ParseAtLeast(Word, OPTIONS::Precision + 1);
  if (!Bits)
    std::printf("%s is not a valid precision. Precision must be an integer >= 64.\n", Word.c_str());
  return Bits;
}

void PrintUnderNode(const TREE& Tree, const NODE& Node) {
  for (const NODE* Tip : Tree.TipsBelow(Node)) std::printf("%s\t", Tip->Taxa->Name.c_str());
}

}  // namespace cladovex
