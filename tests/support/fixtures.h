// Small trees and data, written in the tests themselves.
#pragma once

#include <string>
#include <vector>

#include "records/recnode.h"
#include "records/trees.h"

namespace cladovex {

// A tree file whose taxa 1 to NoOfTaxa are named A to Z, and T27, T28, ... from there on. The tree
// strings are given without their ";".
std::string TreeFileText(int NoOfTaxa, const std::vector<std::string>& TreeStrings);
std::string TaxonName(int No);

// ((..((1,2),3)..),NoOfTaxa): the deepest tree there is, with every branch of that Length.
std::string CombTree(int NoOfTaxa, double Length);

// The trees and the data as the program loads them. Without Data, only the trees.
TREES LoadFixture(int NoOfTaxa, const std::vector<std::string>& TreeStrings,
                  const std::string& Data = "");

// The taxa with these translate numbers, and their node "Node", looked up in every tree.
std::vector<const TAXA*> TaxaOf(const TREES& Trees, const std::vector<int>& Numbers);
RECNODE NodeOfInterest(const TREES& Trees, RECNODE_TYPE Type, const std::vector<int>& Numbers);

}  // namespace cladovex
