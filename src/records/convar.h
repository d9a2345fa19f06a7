// The working storage of the least-squares models.
#pragma once

namespace cladovex {

struct CONVAR {};

}  // namespace cladovex
