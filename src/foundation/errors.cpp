/*
 * Turns the arguments of a fatal error into its message at once, and prints that message only when
 * Report is called. Running out of memory skips the exception and ends the process on the spot.
 */
#include "foundation/errors.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "foundation/format.h"

namespace cladovex {

Fatal::Fatal(const char* Pattern, ...) {
  std::va_list Arguments;
  va_start(Arguments, Pattern);
  Message = FormatList(Pattern, Arguments);
  va_end(Arguments);
}

Fatal::Fatal(STREAM Where, const char* Pattern, ...) : Stream(Where) {
  std::va_list Arguments;
  va_start(Arguments, Pattern);
  Message = FormatList(Pattern, Arguments);
  va_end(Arguments);
}

void Fatal::Report() const {
  if (Stream != STREAM::Err) std::fputs(what(), stdout);
  // Flushing between the two writes puts earlier standard output ahead of the message on standard
  // error.
  std::fflush(stdout);
  if (Stream != STREAM::Out) std::fputs(what(), stderr);
}

void MallocErrFull(const char* File, int Line) {
  std::printf("Memory allocation error in file %s line %d\n", File, Line);
  std::printf(
      "Two main causes of memory allocation error, 1) running out of usable memory, 2) a "
      "programming error.\n");
  std::exit(EXIT_FAILURE);
}

}  // namespace cladovex
