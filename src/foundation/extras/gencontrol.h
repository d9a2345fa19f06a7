// Choosing, seeding and moving the virtual generators of combinedgen.h.
#pragma once

#include <string_view>

#include "foundation/combinedgen.h"

namespace cladovex {

// Get or set the number of the current generator, and the flags qinit and qstate.
int gscgn();
void gscgn(int Generator);
bool gsrgs();
void gsrgs(bool Initialised);
bool gssst();
void gssst(bool Seeded);

// Takes the current generator to its initial seeds (-1), to the start of its block (0), or to the
// start of its next block (1).
void initgn(int Where);

// The current generator's seeds as they are now, and new initial seeds for it to start from.
SEEDPAIR getsd();
void setsd(SEEDPAIR Seeds);

void setant(bool Antithetic);

// Skips 2^K values of the current generator, and makes the seeds there its initial ones.
void advnst(int K);

// Seeds from a text. Neither its trailing blanks nor the character before them count.
SEEDPAIR phrtsd(std::string_view Phrase);

// The length without trailing blanks.
size_t lennob(std::string_view Text);

}  // namespace cladovex
