// Larger samples than anyone would write out.
#pragma once

#include "support/analysis.h"

namespace cladovex {

// Random trees and, unrelated to them, random data: a character of Symbols per site or, without
// Symbols, a number. The same arguments give the same sample.
SAMPLE RandomSample(int NoOfTaxa, int NoOfSites, const std::string& Symbols, int NoOfTrees = 1);

}  // namespace cladovex
