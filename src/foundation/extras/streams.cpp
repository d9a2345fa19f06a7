/*
 * Opens files for reading, runs a stream to its end, and prints a local date and time.
 */
#include "foundation/extras/streams.h"

#include "foundation/errors.h"

namespace cladovex {

std::ifstream OpenRead(const std::string& FileName) {
  std::ifstream File(FileName);
  File.peek();  // a folder opens like a file, and fails only here
  // peek sets only eofbit on an empty file, so that one passes.
  if (File.fail())
    throw Fatal(STREAM::Err, "Could not open file %s for reading\n", FileName.c_str());
  return File;
}

void GotoFileEnd(std::istream& In) {
  std::string Line;
  while (std::getline(In, Line)) {
  }
}

void PrintTime(OUTFILE& Out, std::time_t When) {
  constexpr int YearZero = 1900;
  std::tm Local{};
  localtime_r(&When, &Local);
  // tm_mon counts from 0 and tm_year from 1900.
  Out.Print("%02d/%02d/%d ", Local.tm_mday, Local.tm_mon + 1, Local.tm_year + YearZero);
  Out.Print("%d:%02d:%02d", Local.tm_hour, Local.tm_min, Local.tm_sec);
}

}  // namespace cladovex
