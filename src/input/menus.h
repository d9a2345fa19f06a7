// The two menus that choose the model and the analysis.
#pragma once

#include <istream>
#include <optional>

#include "records/trees.h"

namespace cladovex {

// Both show their menu until a choice is accepted.
MODEL GetModel(const TREES& Trees, std::istream& In);
ANALYSIS GetAnalsis(std::istream& In);

// One answer to the model menu; nothing when it is refused.
std::optional<MODEL> GetModelChoice(const TREES& Trees, std::istream& In);

// A number that is not on the menu ends the run.
MODEL IntToModel(int MenuNo);

// Whether the data allow the model. If not, it prints why.
bool ValidModelChoice(const TREES& Trees, MODEL Model);

}  // namespace cladovex
