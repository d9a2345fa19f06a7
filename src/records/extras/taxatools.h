// Further look-ups of taxa, and listings of their data.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "records/trees.h"

namespace cladovex {

bool TaxaInList(std::string_view Name, std::span<const std::string> List);

// The position of the first taxon of that name, or Unset.
int GetTaxaPos(const TREES& Trees, std::string_view Name);
std::optional<std::string> GetTName(const TREES& Trees, int TaxaNo);

// Between positions and translate numbers. A number that no taxon has ends the run.
int TaxaIndexToNo(const TREES& Trees, int Index);
int TaxaNoToIndex(const TREES& Trees, int TaxaNo);

// One line per taxon, with its numbers or its tokens.
void PrintTaxaData(const TREES& Trees, bool Continuous);

// One line per taxon, with its numbers and, under the regression model, its dependent value.
void PrintDataCon(const TREES& Trees, MODEL Model);

}  // namespace cladovex
