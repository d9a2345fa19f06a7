// Edits of the trees after loading, and the file that saves them.
#pragma once

#include <span>
#include <string>

#include "records/recnode.h"
#include "records/trees.h"

namespace cladovex {

// Removes the taxa, in order, from every tree and from the list. It stops, with a message and
// false, at the first that would leave fewer than two. Nodes of interest do not survive it.
bool RemoveTaxa(TREES& Trees, std::span<const TAXA* const> Taxa);

// Gives each node of interest a taxon of its own on a very short branch, with every value to be
// estimated. HasDependant: the regression has split off its dependent value.
void AddRecNodes(TREES& Trees, std::span<const RECNODE> RecNodes, bool HasDependant);

// Makes the trees ultrametric by changing their tips' lengths.
void MakeUM(TREES& Trees);

// Gives the branches below each root their mean length.
void SetEvenRoot(TREES& Trees);

// Lengthens the taxon's first tip in every tree.
void AddTaxaErr(TREES& Trees, const TAXA& Taxa, double Err);

// A file that cannot be opened is only reported.
void SaveTrees(const std::string& FileName, const TREES& Trees);

}  // namespace cladovex
