/*
 * Gives tests a temporary working directory, text files in it, and ways to catch what an action
 * prints or throws. SCRATCH changes the working directory of the whole process, so the plain names
 * given to WriteText and ReadText resolve inside it while it lives. OutputOf and ErrorOf run a
 * callback and turn its outcome into a string.
 */
#include "support/harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "foundation/errors.h"
#include "foundation/textfile.h"

namespace cladovex {

SCRATCH::SCRATCH() : Previous(std::filesystem::current_path()) {
  // mkdtemp replaces the six X in place, so Pattern holds the real folder name afterwards.
  std::string Pattern = std::filesystem::temp_directory_path() / "cladovex-XXXXXX";
  if (mkdtemp(Pattern.data()) == nullptr) throw std::runtime_error("cannot create " + Pattern);
  Folder = Pattern;
  std::filesystem::current_path(Folder);
}

SCRATCH::~SCRATCH() {
  std::error_code Ignored;
  // Step out of the folder before deleting it. The error code overloads keep a failure here from
  // throwing out of the destructor.
  std::filesystem::current_path(Previous, Ignored);
  std::filesystem::remove_all(Folder, Ignored);
}

std::string WriteText(const std::string& FileName, const std::string& Text) {
  std::ofstream(FileName, std::ios::binary) << Text;
  return FileName;
}

std::string ReadText(const std::string& FileName) {
  const std::optional<std::string> Text = ReadFile(FileName);
  EXPECT_TRUE(Text.has_value()) << "cannot read " << FileName;
  return Text.value_or("");
}

std::string OutputOf(const std::function<void()>& Action) {
  testing::internal::CaptureStdout();
  try {
    Action();
  } catch (const Finished&) {
    // A regular end: what was printed up to here is the answer.
  } catch (...) {
    // End the capture before passing the exception on, as GoogleTest allows one stdout capture at
    // a time.
    testing::internal::GetCapturedStdout();
    throw;
  }
  return testing::internal::GetCapturedStdout();
}

std::string ErrorOf(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const Fatal& Error) {
    return Error.what();
  }
  ADD_FAILURE() << "no error was thrown";
  return "";
}

}  // namespace cladovex
