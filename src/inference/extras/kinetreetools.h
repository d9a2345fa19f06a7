// Look-ups and checks of the variable-rates model's scalings, and the distributions behind them.
#pragma once

#include <vector>

#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

// The nodes of the first tree that have a length to scale.
int FindNoValidNodes(const TREES& Trees);

// The position of the first scaling on the node with that NODE::ID, or Unset.
int GetKinetreeNode(int ID, const KINETREE& Kinetree);

// Whether that node has a scaling: any, or one of the first Count.
bool NodeScaled(int ID, const KINETREE& Kinetree);
bool SeenNodeID(int ID, const KINETREE& Kinetree, int Count);

// Ends the run when two scalings share a node.
void CheckKinetree(const KINETREE& Kinetree);

// Appends the translate numbers of the node's tips.
void GetNodeIDList(const TREE& Tree, const NODE& Node, std::vector<int>& List);

// A positive value within Width / 2 of the positive Scale. It has no Hastings term.
double ChangeKinetreeRate(RANDSTATES& RS, double Scale, double Width);

double GammPDF(double X, double Shape, double Scale);

// Tabulates ln Φ(X / 2) from 0 to 10, and ends the process.
[[noreturn]] void NormalTest();

}  // namespace cladovex
