// The trait data: their file, and their checks and recodings for a model.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "records/options.h"
#include "records/trees.h"

namespace cladovex {

void LoadData(const std::string& FileName, TREES& Trees);

// A file that the run reads, and what it holds.
struct INPUTFILE {
  std::string Name;
  const char* Holds;
};

// Ends the run on data that the model cannot use, and gives the discrete models sorted symbols and
// their minimum branch length. Data of one state are refused in the data file's log too, which may
// not replace the data file or any of OtherReads.
void CheckDataWithModel(const std::string& DataFN, TREES& Trees, MODEL Model,
                        std::span<const INPUTFILE> OtherReads);

// Joins two binary sites into one site of four states.
void SquashDep(TREES& Trees);

// Removes the taxa that lack a continuous value, and ends the run if too few would be left.
void RemoveConMissingData(TREES& Trees);

// The unknown state counts as a member of every list.
bool IsSymbolInList(char Symbol, std::string_view List);

// The symbols that occur at one site, ascending.
std::string FindSiteSymbols(const TREES& Trees, int Site);

// Sets every independent value to 1, so that a contrast regression has no slopes, and prints them.
void SetDataRegTC(TREES& Trees);

}  // namespace cladovex
