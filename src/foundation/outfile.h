// Output that cannot be lost unnoticed: a write, flush or close that fails ends the run.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace cladovex {

class OUTFILE {
 public:
  // Creates or truncates the file; nothing when that is not possible.
  static std::optional<OUTFILE> TryOpen(const std::string& FileName);

  [[gnu::format(printf, 2, 3)]] void Print(const char* Pattern, ...);
  void Write(std::string_view Bytes);
  void Flush();

  // The last use of a file. The destructor closes too, for a run that ends in an error, but it
  // cannot report a failure.
  void Close();

 private:
  using CLOSER = int (*)(std::FILE*);

  OUTFILE(std::string FileName, std::FILE* Stream, CLOSER Closer);
  void Check(bool Succeeded) const;
  friend OUTFILE& StdOut();

  std::string Name;
  std::unique_ptr<std::FILE, CLOSER> File;
};

// As OUTFILE::TryOpen, but a failure ends the run.
OUTFILE OpenWrite(const std::string& FileName);

// Standard output, for routines that write either there or to a file. It shares its buffer with
// std::printf, which plain messages use.
OUTFILE& StdOut();

}  // namespace cladovex
