#include "inference/modelfile.h"

#include <gmock/gmock.h>

#include "support/analysis.h"
#include "support/simulate.h"

namespace cladovex {
namespace {

using namespace std::string_literals;

const std::string One = "\0\0\0\0\0\0\xf0\x3f"s, Half = "\0\0\0\0\0\0\xe0\x3f"s;
const std::string Two = "\0\0\0\0\0\0\0\x40"s, NotANumber = "\0\0\0\0\0\0\xf8\x7f"s;

TEST(ModelFile, IsLittleEndianWithLambdaBeforeDelta) {
  PREPARED Run(MODEL_CON_RANDWALK, ANALYSIS_MCMC, RandomSample(4, 1, ""), "delta; lambda");
  Run.Rates.Rates = {1};
  Run.Rates.Lambda = 0.5;
  Run.Rates.Delta = 2;
  OUTFILE File = InitSaveModelFile("models", Run.Opt, Run.Rates);
  SaveModelFile(File, Run.Opt, Run.Rates);
  EXPECT_EQ(ReadText("models"), "\3\0\0\0"s + One + Half + Two);
}

TEST(ModelFile, IsRefusedUnlessItHoldsWholeModelsOfThisRun) {
  const PREPARED Run(MODEL_CON_RANDWALK, ANALYSIS_MCMC, RandomSample(4, 2, ""));
  const auto Load = [&] { LoadModelFile("m", Run.Opt, Run.Rates); };
  EXPECT_EQ(ErrorOf(Load), "Could not open model file m for reading.\n");
  for (const auto& [Bytes, Message] : std::vector<std::pair<std::string, std::string>>{
           {"\2\0"s, "Error reading from model file m."},
           {"\2\0\0\0"s, "Corrupt model file m"},
           {"\2\0\0\0"s + One + One + One, "Corrupt model file m"},
           {"\0\0\0\0"s + One, "Corrupt model file m"},
           {"\xff\xff\xff\xff"s + One, "Corrupt model file m"},
           {"\2\0\0\0"s + One + NotANumber, "Corrupt model file m"},
           {"\1\0\0\0"s + One + One, "Number of parameter in the model file, does not match"}}) {
    WriteText("m", Bytes);
    EXPECT_THAT(ErrorOf(Load), testing::StartsWith(Message));
  }
}

}  // namespace
}  // namespace cladovex
