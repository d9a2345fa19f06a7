// Look-ups and checks beside those that the commands use.
#pragma once

#include <optional>
#include <string>

#include "records/trees.h"

namespace cladovex {

// The translate number of the taxon of that name, or Unset.
int GetTaxaNoFormName(const TREES& Trees, const std::string& Name);

// The position of the taxon of that name in every row of the variable data, or Unset.
int GetVarDataTaxaPos(const TREES& Trees, const std::string& Name);

// A number of bits above the program's own precision; for any other word, a message and nothing.
std::optional<int> SetPrecision(const std::string& Word);

// The names of the node's tips, each followed by a tab.
void PrintUnderNode(const TREE& Tree, const NODE& Node);

}  // namespace cladovex
