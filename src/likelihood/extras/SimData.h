// Made-up discrete data, written as data files.
#pragma once

#include <span>
#include <string>

#include "foundation/RandLib.h"
#include "foundation/outfile.h"
#include "records/trees.h"

namespace cladovex {

OUTFILE OpenRandSimOutFile(int NoOfStates);
OUTFILE OpenSimOutFile(const std::string& Name);

// One site at which the taxa take the states in turn. There are symbols for 62 states.
void BuildStateDS(int NoOfStates, const TREES& Trees);

// Writes that file for every number of states from 2 on, and ends the process.
[[noreturn]] void BuildAllSateDS(const TREES& Trees);

// Any state, each as likely.
int GetRootRates(const TREES& Trees, RANDSTATES& RS);

// A state drawn from one row of a transition matrix.
int EndState(std::span<const double> Chances, RANDSTATES& RS);

// Evolves the first site from the state From at the top of Top's branch, and writes the tips below.
// The tree must be the one last evaluated. The root has no branch, and so keeps From.
void RecSimData(int From, const TREES& Trees, const TREE& Tree, const NODE& Top, RANDSTATES& RS,
                OUTFILE& Out);

}  // namespace cladovex
