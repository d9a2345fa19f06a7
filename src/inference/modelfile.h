// Model files: a 32-bit count of values per model, then the models as rows of 64-bit reals, all
// little-endian.
#pragma once

#include <memory>
#include <string>

#include "foundation/outfile.h"
#include "records/options.h"
#include "records/rates.h"

namespace cladovex {

OUTFILE InitSaveModelFile(const std::string& FileName, const OPTIONS& Opt, const RATES& Rates);
void SaveModelFile(OUTFILE& File, const OPTIONS& Opt, const RATES& Rates);

// The file's models must have the layout of Rates.
std::shared_ptr<const MODELFILE> LoadModelFile(const std::string& FileName, const OPTIONS& Opt,
                                               const RATES& Rates);

// Picks any stored model.
void ChangeModelFile(RATES& Rates);

}  // namespace cladovex
