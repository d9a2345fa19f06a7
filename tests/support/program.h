// The built program, run as a user would in the current working directory.
#pragma once

#include <string>
#include <vector>

#include "foundation/genlib.h"
#include "support/analysis.h"

namespace cladovex {

struct OUTCOME {
  int Status = 0;
  std::string Said;  // standard output and standard error
};

// Script holds the lines to type, parted by ";". Arguments are given to the shell as they stand.
OUTCOME RunCladovex(const std::string& Arguments, const std::string& Script = "");

// Writes the files "trees" and "data" and runs on them.
OUTCOME RunCladovex(const SAMPLE& Sample, const std::string& Script);

// The tab-separated table in a text: the line that starts with First, and all lines after it. The
// test fails if a line and the header differ in their number of columns.
struct RESULTS {
  RESULTS(const std::string& Text, const std::string& First);

  WORDS Texts(const std::string& Column) const;
  std::vector<double> Values(const std::string& Column) const;
  double Mean(const std::string& Column) const;

  WORDS Header;
  std::vector<WORDS> Lines;
};

// The result table of a log file.
RESULTS ReadLog(const std::string& FileName = "data.log.txt");

// Runs a script that starts with the two menu choices, adding `seed 7` after them and `run` at its
// end. The run must succeed.
RESULTS Analyse(const SAMPLE& Sample, const std::string& Script);

}  // namespace cladovex
