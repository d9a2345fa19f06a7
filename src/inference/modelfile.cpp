#include "inference/modelfile.h"

#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/errors.h"
#include "foundation/littleendian.h"
#include "foundation/textfile.h"
#include "likelihood/mapping.h"

namespace cladovex {
namespace {

std::int32_t GetParamPerModel(const OPTIONS& Opt, const RATES& Rates) {
  std::int32_t Count = 0;
  ForEachModelValue(Opt, Rates, [&](double /*Value*/) { Count++; });
  return Count;
}

}  // namespace

OUTFILE InitSaveModelFile(const std::string& FileName, const OPTIONS& Opt, const RATES& Rates) {
  std::optional<OUTFILE> File = OUTFILE::TryOpen(FileName);
  if (!File) throw Fatal("Could not open model file %s for writting.\n", FileName.c_str());
  WriteValue(*File, GetParamPerModel(Opt, Rates));
  File->Flush();
  return std::move(*File);
}

void SaveModelFile(OUTFILE& File, const OPTIONS& Opt, const RATES& Rates) {
  ForEachModelValue(Opt, Rates, [&](double Value) { WriteValue(File, Value); });
  File.Flush();
}

std::shared_ptr<const MODELFILE> LoadModelFile(const std::string& FileName, const OPTIONS& Opt,
                                               const RATES& Rates) {
  const char* Name = FileName.c_str();
  const auto Corrupt = [&] { return Fatal("Corrupt model file %s\n", Name); };
  const std::optional<std::string> Bytes = ReadFile(FileName);
  if (!Bytes) throw Fatal("Could not open model file %s for reading.\n", Name);

  std::string_view Rest = *Bytes;
  if (Rest.size() < sizeof(std::int32_t)) throw Fatal("Error reading from model file %s.\n", Name);
  const auto NoParam = TakeValue<std::int32_t>(Rest);
  const size_t RowSize = sizeof(double) * NoParam;
  if (NoParam < 1 || Rest.empty() || Rest.size() % RowSize != 0) throw Corrupt();
  if (NoParam != GetParamPerModel(Opt, Rates))
    throw Fatal(
        "Number of parameter in the model file, does not match the number of parameter specified "
        "in the model.\n");

  MATRIX Models(static_cast<int>(Rest.size() / RowSize), NoParam);
  for (double& Value : Models.Data) {
    Value = TakeValue<double>(Rest);
    if (!std::isfinite(Value)) throw Corrupt();
  }
  return std::make_shared<const MODELFILE>(MODELFILE{std::move(Models)});
}

void ChangeModelFile(RATES& Rates) {
  Rates.ModelNo = RandIntRange(Rates.RS, Rates.ModelFile->NoModels());
}

}  // namespace cladovex
