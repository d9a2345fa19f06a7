// The options that a run starts from, before any command.
#pragma once

#include <array>
#include <string>

#include "records/options.h"

namespace cladovex {

// The rates of the dependent model.
inline constexpr std::array DEPPRAMS = {"q12", "q13", "q21", "q24", "q31", "q34", "q42", "q43"};

// Recodes the data for the model, then names its rates and sets the defaults of the analysis.
OPTIONS CreatOptions(MODEL Model, ANALYSIS Analysis, const std::string& TreeFN,
                     const std::string& DataFN, TREES& Trees);

// The name of the MultiState rate from one symbol to another.
std::string CreatRateName(char From, char To);

void SetAllRateDevs(OPTIONS& Opt, double RateDev);

}  // namespace cladovex
