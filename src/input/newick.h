// The tree string of one line of a tree file:
//
//   tree  = clade [";"]
//   clade = "(" item {"," item} ")" [":" length]
//   item  = clade | translate-number [":" length]
#pragma once

#include <string_view>
#include <unordered_map>

#include "records/tree.h"

namespace cladovex {

using TAXABYNO = std::unordered_map<int, TAXA*>;

// Ends the run on a string that breaks the grammar. TreeNo, counted from 0, is for the message.
TREE PassTree(std::string_view Text, const TAXABYNO& Taxa, int TreeNo);

}  // namespace cladovex
