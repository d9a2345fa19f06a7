/*
 * Writes the models of a run to a binary file and reads such a file back for a chain to draw from.
 * The count in the header, the rows and the range checks all come from one walk,
 * ForEachModelValue, so they agree on the number and order of values. InitSaveModelFile has to run
 * before SaveModelFile, as the rows follow the count that it writes. LoadModelFile checks every
 * value before it hands out a shared, read-only matrix, of which ChangeModelFile picks a row by
 * number.
 */
#include "inference/modelfile.h"

#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/errors.h"
#include "foundation/littleendian.h"
#include "foundation/textfile.h"
#include "likelihood/mapping.h"

namespace cladovex {
namespace {

// Per value of a row, the range that a chain keeps it in.
std::vector<RANGE> GetRangesPerModel(const OPTIONS& Opt, const RATES& Rates) {
  std::vector<RANGE> Ranges;
  ForEachModelValue(Opt, Rates, [&](double /*Value*/, RANGE Range) { Ranges.push_back(Range); });
  return Ranges;
}

std::int32_t GetParamPerModel(const OPTIONS& Opt, const RATES& Rates) {
  return static_cast<std::int32_t>(GetRangesPerModel(Opt, Rates).size());
}

}  // namespace

OUTFILE InitSaveModelFile(const std::string& FileName, const OPTIONS& Opt, const RATES& Rates) {
  std::optional<OUTFILE> File = OUTFILE::TryOpen(FileName);
  if (!File) throw Fatal("Could not open model file %s for writting.\n", FileName.c_str());
  WriteValue(*File, GetParamPerModel(Opt, Rates));
  File->Flush();
  return std::move(*File);
}

// Appends one row. The flush passes each finished row on, so that a run that stops early keeps the
// rows before it.
void SaveModelFile(OUTFILE& File, const OPTIONS& Opt, const RATES& Rates) {
  ForEachModelValue(Opt, Rates, [&](double Value, RANGE) { WriteValue(File, Value); });
  File.Flush();
}

std::shared_ptr<const MODELFILE> LoadModelFile(const std::string& FileName, const OPTIONS& Opt,
                                               const RATES& Rates) {
  const char* Name = FileName.c_str();
  const auto Corrupt = [&] { return Fatal("Corrupt model file %s\n", Name); };
  const std::optional<std::string> Bytes = ReadFile(FileName);
  if (!Bytes) throw Fatal("Could not open model file %s for reading.\n", Name);

  std::string_view Rest = *Bytes;
  // TakeValue needs four bytes to take the count from, so a shorter file has to be refused first.
  if (Rest.size() < sizeof(std::int32_t)) throw Fatal("Error reading from model file %s.\n", Name);
  const auto NoParam = TakeValue<std::int32_t>(Rest);
  // With 3 values per model a row is 24 bytes, so 72 bytes after the count are 3 models, and 70
  // are corrupt. The test for a count below 1 comes first, since a count of 0 would make the
  // remainder a division by zero.
  const size_t RowSize = sizeof(double) * NoParam;
  if (NoParam < 1 || Rest.empty() || Rest.size() % RowSize != 0) throw Corrupt();
  if (NoParam != GetParamPerModel(Opt, Rates))
    throw Fatal(
        "Number of parameter in the model file, does not match the number of parameter specified "
        "in the model.\n");

  // A model that no chain could have sampled, such as a rate edited far above the largest, can
  // score above any that a chain can reach.
  const std::vector<RANGE> Ranges = GetRangesPerModel(Opt, Rates);
  MATRIX Models(static_cast<int>(Rest.size() / RowSize), NoParam);
  for (int Model = 0; Model < Models.NoOfRows; Model++)
    for (int Param = 0; Param < NoParam; Param++) {
      const double Value = Models[Model][Param] = TakeValue<double>(Rest);
      if (!std::isfinite(Value)) throw Corrupt();
      if (!Ranges[Param].Holds(Value))
        throw Fatal("Value %d of model %d in model file %s is %g, outside the range %g to %g.\n",
                    Param + 1, Model + 1, Name, Value, Ranges[Param].Min, Ranges[Param].Max);
    }
  return std::make_shared<const MODELFILE>(MODELFILE{std::move(Models)});
}

// Only the number changes here; the free vector stays as it was.
void ChangeModelFile(RATES& Rates) {
  Rates.ModelNo = RandIntRange(Rates.RS, Rates.ModelFile->NoModels());
}

}  // namespace cladovex
