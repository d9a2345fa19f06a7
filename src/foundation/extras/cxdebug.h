// Traces nested calls on standard output, with the processor time of each. There is one tracer in
// the process, for one thread.
#pragma once

#include <string>

namespace cladovex {

// Forgets all open calls.
void cxdebug_init();

void cxdebug_enter(const std::string& Name);

// Ends the run unless Name is that of the innermost open call. With none open, the time is -1.
void cxdebug_exit(const std::string& Name);

// A line indented as deep as the open calls.
void cxdebug_print(const std::string& Message);

// The processor clock, in its own ticks.
double cxdebug_ms();

}  // namespace cladovex
