// Edits of the trees after loading, and the file that saves them.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "records/recnode.h"
#include "records/trees.h"

namespace cladovex {

// Removes the taxa, in order, from every tree and from the list. It stops, with a message and
// false, at the first that would leave fewer than two or is listed again. Nodes of interest do not
// survive it.
bool RemoveTaxa(TREES& Trees, std::span<const TAXA* const> Taxa);

// Removes the tips in order, and with them every clade left with fewer than two children. Two tips
// or more must remain.
void RemoveTips(TREE& Tree, NODESPAN Tips);

// Gives each node of interest a taxon of its own on a very short branch, with every value to be
// estimated. HasDependant: the regression has split off its dependent value. Ends the run unless
// every tree has the node as a clade.
void AddRecNodes(TREES& Trees, std::span<const RECNODE> RecNodes, bool HasDependant);

// Makes the trees ultrametric by changing their tips' lengths.
void MakeUM(TREES& Trees);

// Puts every tip of one tree at Height or, without one, level with the first tip.
void MakeTreeUM(TREES& Trees, int TreeNo, std::optional<double> Height);

// Gives the branches below each root their mean length.
void SetEvenRoot(TREES& Trees);

// The first tip with that translate number, if there is one.
NODE* GetNodeFromTID(const TREE& Tree, int TaxaNo);

// Lengthens the taxon's first tip in every tree.
void AddTaxaErr(TREES& Trees, const TAXA& Taxa, double Err);

// A file that cannot be opened ends the run.
void SaveTrees(const std::string& FileName, const TREES& Trees);

}  // namespace cladovex
