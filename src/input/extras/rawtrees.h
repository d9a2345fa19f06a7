// Look-ups in a trees block, and the way back to a file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "input/treepasser.h"

namespace cladovex {

// The translate entry with that number, if there is one.
const TAXA* GetTaxaPtr(const NTREES& Trees, int No);

// The number of the first entry of that name, or Unset.
int GetTaxaNo(const NTREES& Trees, std::string_view Name);

// For a table numbered from 0 in order: the name at position No, if that entry has this number.
std::optional<std::string> GetTaxaName(const NTREES& Trees, int No);

void PrintNTrees(OUTFILE& Out, const NTREES& Trees);
void SaveNTrees(const std::string& FileName, const NTREES& Trees);

}  // namespace cladovex
