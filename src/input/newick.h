// The tree string of one line of a tree file:
//
//   tree  = clade [";"]
//   clade = "(" item {"," item} ")" [":" length]
//   item  = clade | translate-number [":" length]
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "records/tree.h"

namespace cladovex {

// The taxa by translate number, for the tips of a tree, which meet them in no order: open
// addressing in a table at most half full, where a lookup reads one slot or the few after it. A
// map of linked nodes read two places far apart for each tip, which on a tree of 50,000 taxa took
// 4 ms.
class TAXABYNO {
 public:
  explicit TAXABYNO(size_t Count);

  // The taxon that already has this one's number, or else nothing, and this one is added.
  TAXA* Add(TAXA& Taxa);
  TAXA* Find(int No) const;

 private:
  struct SLOT {
    int No = 0;
    TAXA* Taxa = nullptr;
  };
  size_t SlotOf(int No) const;

  std::vector<SLOT> Slots;
  int Shift = 0;
};

// Ends the run on a string that breaks the grammar. TreeNo, counted from 0, is for the message.
TREE PassTree(std::string_view Text, const TAXABYNO& Taxa, int TreeNo);

}  // namespace cladovex
