/*
 * Checks the call tracer, which indents its lines by four spaces for each call still open. The
 * open calls outlast a single call of the tracer, so each test begins with cxdebug_init, and exits
 * must come in the reverse order of the entries.
 */
#include <gmock/gmock.h>

#include "foundation/extras/cxdebug.h"
#include "support/harness.h"

namespace cladovex {
namespace {

TEST(CallTracer, PairsEntriesAndExitsAtAnyDepth) {
  const int Depth = 20;
  std::string Expected;
  const std::string Trace = OutputOf([&] {
    cxdebug_init();
    const auto Name = [](int Level) { return std::to_string(Level) + std::string(30, 'f'); };
    for (int Level = 0; Level < Depth; Level++) {
      cxdebug_enter(Name(Level));
      Expected += std::string(4 * Level, ' ') + "--> " + Name(Level) + "\n";
    }
    for (int Level = Depth - 1; Level >= 0; Level--) {
      cxdebug_exit(Name(Level));
      Expected += std::string(4 * Level, ' ') + "<-- " + Name(Level) + ": elapsed [0-9.]+\n";
    }
  });
  EXPECT_THAT(Trace, testing::MatchesRegex(Expected));
}

TEST(CallTracer, NoticesAnExitWithoutItsEntry) {
  cxdebug_init();
  // With no call open there is nothing to time from, so the elapsed time reads -1.
  EXPECT_EQ(OutputOf([] { cxdebug_exit("a"); }), "<-- a: elapsed -1.000000\n");
  OutputOf([] { cxdebug_enter("a"); });
  EXPECT_EQ(ErrorOf([] { cxdebug_exit("b"); }), "Error at debug_exit: wrong function name\n");
}

}  // namespace
}  // namespace cladovex
