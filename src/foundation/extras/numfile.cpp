/*
 * Reads numbers from text files, either as rows of words or as one value per line. LoadNumFile
 * throws at a bad word, whereas LoadDouble passes over a line that is no number.
 */
#include "foundation/extras/numfile.h"

#include <cstdlib>

#include "foundation/errors.h"
#include "foundation/genlib.h"
#include "foundation/textfile.h"

namespace cladovex {

NUMFILE LoadNumFile(const std::string& FileName) {
  const TEXTFILE File = LoadTextFile(FileName, false);
  NUMFILE Table;
  for (int Line = 0; Line < File.NoOfLines(); Line++) {
    const WORDS Words = MakeArgv(File.Data[Line]);
    if (Words.empty()) continue;
    std::vector<double>& Row = Table.Data.emplace_back();
    for (const std::string& Word : Words) {
      // Row.size() is the number of words already stored, so the message counts both lines and
      // tokens from 0. Blank lines are included in its line count, though they add no row.
      if (!IsValidDouble(Word))
        throw Fatal("%s::%d Error: Token %s is not a valid number, Line %d, Token number %zu\n",
                    "numfile", __LINE__, Word.c_str(), Line, Row.size());
      Row.push_back(std::strtod(Word.c_str(), nullptr));
    }
  }
  return Table;
}

std::vector<double> LoadDouble(const std::string& FileName) {
  std::vector<double> Values;
  for (const std::string_view Line : LoadTextFile(FileName, true).Data)
    if (IsValidDouble(Line)) Values.push_back(std::strtod(std::string(Line).c_str(), nullptr));
  return Values;
}

}  // namespace cladovex
