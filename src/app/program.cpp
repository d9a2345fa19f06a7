/*
 * Picks the mode by the number of arguments: one runs a batch, two start an interactive run, and
 * any other number prints the usage. An interactive run loads the trees and then the data into
 * them, asks for model and analysis, and reads the options before it starts. Exceptions stop here
 * and become an exit status.
 */
#include "app/program.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include "app/BatchMode.h"
#include "app/initialise.h"
#include "foundation/errors.h"
#include "input/commands/commands.h"
#include "input/data.h"
#include "input/listing.h"
#include "input/menus.h"
#include "input/options.h"
#include "input/trees.h"

namespace cladovex {
namespace {

void PrintBanner() {
  std::printf("Cladovex V2.0 (%s)\n", __DATE__);
  std::printf("Models of trait evolution on phylogenetic trees\n\n\n");
  StdOut().Flush();
}

// It waits, so that a window opened by a double click does not vanish unread.
void PrintUsage(std::istream& In) {
  std::printf(
      "Cladovex take a tree file and a data file, it is run form the command line.\n"
      "Please read the manual for more information.\n"
      "Press enter to leave.\n");
  StdOut().Flush();
  // Returns after a newline, 64 characters or the end of the input, whichever comes first.
  In.ignore(64, '\n');
}

OPTIONS SetUpOptions(TREES& Trees, const std::string& TreeFN, const std::string& DataFN,
                     std::istream& In) {
  const MODEL Model = GetModel(Trees, In);
  const ANALYSIS Analysis = GetAnalsis(In);
  const INPUTFILE OtherReads[] = {{TreeFN, "trees"}};
  CheckDataWithModel(DataFN, Trees, Model, OtherReads);
  return CreatOptions(Model, Analysis, TreeFN, DataFN, Trees);
}

void InteractiveRun(const std::string& TreeFN, const std::string& DataFN, std::istream& In) {
  TREES Trees = LoadTrees(TreeFN);
  LoadData(DataFN, Trees);
  OPTIONS Opt = SetUpOptions(Trees, TreeFN, DataFN, In);
  // Printed before the commands are read, so it shows the starting settings; a batch job prints
  // after its commands.
  PrintOptions(StdOut(), Opt);
  GetOptions(Opt, In);
  RunAnalysis(Opt, Trees);
}

void Run(std::span<const std::string> Arguments, std::istream& In) {
  PrintBanner();
  try {
    if (Arguments.size() == 1)
      BatchRun(Arguments[0]);
    else if (Arguments.size() == 2)
      InteractiveRun(Arguments[0], Arguments[1], In);
    else
      PrintUsage(In);
  } catch (const Finished&) {
    // The user asked to leave.
  }
  // A user who leaves early also gets here, so the output is flushed and the status is still
  // success.
  StdOut().Flush();
}

}  // namespace

int RunProgram(std::span<const std::string> Arguments, std::istream& In) {
  try {
    Run(Arguments, In);
    // No arguments at all print the usage and count as success, while three or more count as a
    // failure.
    return Arguments.size() <= 2 ? EXIT_SUCCESS : EXIT_FAILURE;
  } catch (const Fatal& Error) {
    Error.Report();
    return EXIT_FAILURE;
  } catch (const std::bad_alloc&) {
    MallocErrFull("program", __LINE__);
  } catch (const std::length_error&) {
    // A container asked to exceed its maximum size is treated like exhausted memory. No return
    // follows, so MallocErrFull must not come back.
    MallocErrFull("program", __LINE__);
  }
}

}  // namespace cladovex
