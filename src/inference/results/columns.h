// The result columns of each model family.
#pragma once

#include <string>

#include "foundation/format.h"
#include "inference/results/table.h"
#include "records/options.h"
#include "records/rates.h"
#include "records/trees.h"

namespace cladovex {

void AddDiscreteColumns(TABLE& Table, const OPTIONS& Opt, const TREES& Trees, const RATES& Rates);
void AddContinuousColumns(TABLE& Table, const OPTIONS& Opt, TREES& Trees, RATES& Rates);

// Names follow the order of EstValues, as the cells of both families must. Site 0 of taxon A
// becomes "Est A - 1", and its dependent value "Est A - Dep". Without estimated values the list is
// empty, and TABLE::Add then adds no column.
inline CELLS EstDataNames(const TREES& Trees) {
  CELLS Names;
  for (const auto& [Taxa, Site] : Trees.EstValues)
    Names.push_back(Site == ESTVALUE::DependantSite
                        ? Format("Est %s - Dep", Taxa->Name.c_str())
                        : Format("Est %s - %d", Taxa->Name.c_str(), Site + 1));
  return Names;
}

}  // namespace cladovex
