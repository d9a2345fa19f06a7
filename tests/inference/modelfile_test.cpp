/*
 * Fixes the binary layout of model files, a four-byte parameter count followed by models of
 * eight-byte doubles, and the checks made on loading. Files are written by SaveModelFile or byte
 * by byte, and the messages of LoadModelFile are compared.
 */
#include "inference/modelfile.h"

#include <gmock/gmock.h>

#include <tuple>
#include <utility>
#include <vector>

#include "likelihood/mapping.h"
#include "support/analysis.h"
#include "support/simulate.h"

namespace cladovex {
namespace {

using namespace std::string_literals;

// The s suffix keeps the zero bytes; built from a plain literal, these strings would end at the
// first one and be empty.
const std::string One = "\0\0\0\0\0\0\xf0\x3f"s, Half = "\0\0\0\0\0\0\xe0\x3f"s;
const std::string Two = "\0\0\0\0\0\0\0\x40"s, NotANumber = "\0\0\0\0\0\0\xf8\x7f"s;

TEST(ModelFile, IsLittleEndianWithLambdaBeforeDelta) {
  PREPARED Run(MODEL_CON_RANDWALK, ANALYSIS_MCMC, RandomSample(4, 1, ""), "delta; lambda");
  Run.Rates.Rates = {1};
  Run.Rates.Lambda = 0.5;
  Run.Rates.Delta = 2;
  OUTFILE File = InitSaveModelFile("models", Run.Opt, Run.Rates);
  SaveModelFile(File, Run.Opt, Run.Rates);
  // File is still open here, so a model has to reach the disk when it is saved. Lambda comes
  // before delta although the commands name them the other way round.
  EXPECT_EQ(ReadText("models"), "\3\0\0\0"s + One + Half + Two);
}

TEST(ModelFile, IsRefusedUnlessItHoldsWholeModelsOfThisRun) {
  const PREPARED Run(MODEL_CON_RANDWALK, ANALYSIS_MCMC, RandomSample(4, 2, ""));
  const auto Load = [&] { LoadModelFile("m", Run.Opt, Run.Rates); };
  // Has to come before the loop, which creates m.
  EXPECT_EQ(ErrorOf(Load), "Could not open model file m for reading.\n");
  // The run has two parameters. Three doubles under a count of 2 leave half a model over, while
  // two doubles under a count of 1 are whole models, but of another size.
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

// An edited rate of 1e6 on the dependent model scores above the model's largest likelihood.
TEST(ModelFile, IsRefusedWithAValueOutsideTheRangeThatAChainKeepsItIn) {
  PREPARED Run(MODEL_DISC_DEP, ANALYSIS_MCMC, RandomSample(8, 2, "01"), "covarion; gamma 4");
  const auto Load = [&] {
    OUTFILE File = InitSaveModelFile("m", Run.Opt, Run.Rates);
    SaveModelFile(File, Run.Opt, Run.Rates);
    SaveModelFile(File, Run.Opt, Run.Rates);
    // Closed first, because the load opens the same file again.
    File.Close();
    LoadModelFile("m", Run.Opt, Run.Rates);
  };
  // Values at the bottom of what a chain can hold, such as a Pis entry of 0 in the range 0 to 1,
  // must still load.
  Run.Rates.FullRates[2] = ZeroRate;
  Run.Rates.Pis[0] = 0;
  EXPECT_NO_THROW(Load());

  const std::string In = " of model 1 in model file m is ";
  // The pointers lead into Run.Rates, whose containers must keep their storage during the loop.
  // Values are numbered from 1 across the whole model: FullRates[7] is value 8 and Pis[0] is value
  // 9.
  for (const auto& [Value, Edited, Says] : std::vector<std::tuple<double*, double, std::string>>{
           {&Run.Rates.FullRates[2], 1e6,
            "Value 3" + In + "1e+06, outside the range 1e-21 to 1000"},
           {&Run.Rates.FullRates[7], -1, "Value 8" + In + "-1, outside the range 1e-21 to 1000"},
           {&Run.Rates.Pis[0], 2, "Value 9" + In + "2, outside the range 0 to 1"},
           {&Run.Rates.CVOffOn, 0, "Value 18" + In + "0, outside the range 1e-16 to 1000"},
           {&Run.Rates.Gamma, 1001, "Value 19" + In + "1001, outside the range 1e-16 to 1000"}}) {
    // The old value is put back after each case; otherwise an earlier edit would still be in the
    // file and could be reported instead.
    const double Kept = std::exchange(*Value, Edited);
    EXPECT_EQ(ErrorOf(Load), Says + ".\n");
    *Value = Kept;
  }
}

}  // namespace
}  // namespace cladovex
