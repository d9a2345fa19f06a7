/*
 * Keeps a process-wide stack of open calls with their starting times. Entering prints before it
 * pushes and leaving pops before it prints, so both lines of a call share one indentation.
 */
#include "foundation/extras/cxdebug.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include "foundation/errors.h"
#include "foundation/format.h"

namespace cladovex {
namespace {

// Names are cut to this length both when stored and when compared, so two that differ only later
// count as the same.
constexpr size_t SignificantLetters = 19;
constexpr int IndentPerCall = 4;

struct FRAME {
  double Time;
  std::string Name;
};

std::vector<FRAME> OpenCalls;

}  // namespace

void cxdebug_init() { OpenCalls.clear(); }

void cxdebug_enter(const std::string& Name) {
  const double Now = cxdebug_ms();
  cxdebug_print("--> " + Name);
  OpenCalls.push_back({Now, Name.substr(0, SignificantLetters)});
}

void cxdebug_exit(const std::string& Name) {
  double Elapsed = -1;
  if (!OpenCalls.empty()) {
    Elapsed = cxdebug_ms() - OpenCalls.back().Time;
    const bool Matches = OpenCalls.back().Name == Name.substr(0, SignificantLetters);
    // The call is popped before a mismatch is thrown, so it is gone from the stack either way.
    OpenCalls.pop_back();
    if (!Matches) throw Fatal("Error at debug_exit: wrong function name\n");
  }
  cxdebug_print(Format("<-- %s: elapsed %lf", Name.c_str(), Elapsed));
}

void cxdebug_print(const std::string& Message) {
  std::printf("%*s%s\n", IndentPerCall * static_cast<int>(OpenCalls.size()), "", Message.c_str());
}

double cxdebug_ms() { return static_cast<double>(std::clock()); }

}  // namespace cladovex
