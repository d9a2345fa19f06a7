// How a run ends before its time. Both kinds of ending are thrown, and `main` sets the status.
#pragma once

#include <exception>
#include <string>

namespace cladovex {

enum class STREAM { Out, Err, Both };

// An error that ends the run with status 1. The message is printed as it stands, so it brings its
// own line break.
class Fatal : public std::exception {
 public:
  [[gnu::format(printf, 2, 3)]] explicit Fatal(const char* Pattern, ...);
  [[gnu::format(printf, 3, 4)]] Fatal(STREAM Where, const char* Pattern, ...);

  const char* what() const noexcept override { return Message.c_str(); }
  void Report() const;

  STREAM Stream = STREAM::Out;

 private:
  std::string Message;
};

// Ends the process with status 0: the `exit` command, or a diagnostic that has done its job.
struct Finished {};

// Reports that memory ran out and ends the process with status 1, without allocating.
[[noreturn]] void MallocErrFull(const char* File, int Line);

}  // namespace cladovex
