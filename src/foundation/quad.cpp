#include "foundation/quad.h"

#ifdef __SIZEOF_FLOAT128__
#include <quadmath.h>
#else
#include <cmath>
#endif

namespace cladovex {

QUAD LogQuad(QUAD X) {
#ifdef __SIZEOF_FLOAT128__
  return logq(X);
#else
  return std::log(X);
#endif
}

}  // namespace cladovex
