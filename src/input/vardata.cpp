/*
 * Reads alternative data sets and puts one of them into the taxa. LoadVarData reorders each line
 * from the file's column order to that of Trees.Taxa, so that SetVarData can later look a value up
 * by the taxon's Index alone. This needs Index to equal the taxon's place in Trees.Taxa.
 */
#include "input/vardata.h"

#include <string_view>
#include <unordered_map>

#include "foundation/errors.h"
#include "foundation/genlib.h"
#include "foundation/textfile.h"

namespace cladovex {
namespace {

// The column of each taxon.
std::vector<int> LoadVarDataTaxa(const TEXTFILE& File, const TREES& Trees) {
  const WORDS Names = MakeArgv(File.Data.front());
  const int NoOfNames = static_cast<int>(Names.size());
  if (NoOfNames != Trees.NoOfTaxa())
    throw Fatal("Error Number of taxa in %s (%d) does not match number of taxa in the trees (%d)\n",
                File.FileName.c_str(), NoOfNames, Trees.NoOfTaxa());

  // The keys are views into Names, which has to outlive the map. A repeated name keeps its first
  // column; as the counts match, some taxon is then left without a column and the search below
  // fails.
  std::unordered_map<std::string_view, int> ColumnOf;
  for (int Column = 0; Column < NoOfNames; Column++) ColumnOf.emplace(Names[Column], Column);

  std::vector<int> Columns;
  for (const auto& Taxa : Trees.Taxa) {
    const auto Found = ColumnOf.find(Taxa->Name);
    if (Found == ColumnOf.end())
      throw Fatal("Error could not find matching coloum for taxa %s\n", Taxa->Name.c_str());
    Columns.push_back(Found->second);
  }
  return Columns;
}

}  // namespace

VARDATA LoadVarData(const std::string& FileName, const TREES& Trees) {
  const TEXTFILE File = LoadTextFile(FileName, false);
  const std::vector<int> Columns = LoadVarDataTaxa(File, Trees);

  VARDATA VarData;
  for (int Line = 1; Line < File.NoOfLines(); Line++) {
    const WORDS Words = MakeArgv(File.Data[Line]);
    if (Words.size() != Columns.size()) continue;
    std::vector<double>& Row = VarData.Data.emplace_back();
    // With taxa A, B, C and a header "C A B", Columns is 1, 2, 0, and the line "7 8 9" is stored
    // as 8, 9, 7.
    for (const int Column : Columns) {
      const std::optional<double> Value = ParseDouble(Words[Column]);
      if (!Value)
        throw Fatal("Error %s on line %d of %s is not a number\n", Words[Column].c_str(), Line + 1,
                    FileName.c_str());
      Row.push_back(*Value);
    }
  }
  if (VarData.Data.empty())
    throw Fatal("Error %s has no line with a value for each taxon\n", FileName.c_str());
  return VarData;
}

// Row counts from 0 over the lines that were kept, not over those of the file.
void SetVarData(TREES& Trees, const VARDATA& VarData, int Row) {
  for (const auto& Taxa : Trees.Taxa) Taxa->ConData.front() = VarData.Data[Row][Taxa->Index];
}

}  // namespace cladovex
