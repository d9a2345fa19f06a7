/*
 * Wraps a C stream so that Print, Write, Flush and Close pass their outcome to Check, which throws
 * Fatal with the file's name.
 */
#include "foundation/outfile.h"

#include <cstdarg>
#include <utility>

#include "foundation/errors.h"

namespace cladovex {

OUTFILE::OUTFILE(std::string FileName, std::FILE* Stream, CLOSER Closer)
    : Name(std::move(FileName)), File(Stream, Closer) {}

std::optional<OUTFILE> OUTFILE::TryOpen(const std::string& FileName) {
  std::FILE* Stream = std::fopen(FileName.c_str(), "wb");
  if (Stream == nullptr) return std::nullopt;
  return OUTFILE(FileName, Stream, [](std::FILE* Open) { return std::fclose(Open); });
}

void OUTFILE::Print(const char* Pattern, ...) {
  std::va_list Arguments;
  va_start(Arguments, Pattern);
  const int Written = std::vfprintf(File.get(), Pattern, Arguments);
  va_end(Arguments);
  Check(Written >= 0);
}

void OUTFILE::Write(std::string_view Bytes) {
  // An empty view may hold a null pointer, which must not reach fwrite.
  Check(Bytes.empty() || std::fwrite(Bytes.data(), 1, Bytes.size(), File.get()) == Bytes.size());
}

// ferror also catches an earlier failed write when nothing is left to flush.
void OUTFILE::Flush() { Check(std::fflush(File.get()) == 0 && std::ferror(File.get()) == 0); }

void OUTFILE::Close() {
  Flush();
  // Releasing first keeps the destructor from closing again; if Flush threw, the destructor still
  // closes.
  Check(File.get_deleter()(File.release()) == 0);
}

void OUTFILE::Check(bool Succeeded) const {
  if (!Succeeded) throw Fatal(STREAM::Err, "Could not write to file %s\n", Name.c_str());
}

OUTFILE OpenWrite(const std::string& FileName) {
  std::optional<OUTFILE> File = OUTFILE::TryOpen(FileName);
  if (!File) throw Fatal(STREAM::Err, "Could not open file %s for writting\n", FileName.c_str());
  return std::move(*File);
}

OUTFILE& StdOut() {
  // This closer does nothing, so stdout stays open for std::printf.
  static OUTFILE Out("standard output", stdout, [](std::FILE*) { return 0; });
  return Out;
}

}  // namespace cladovex
